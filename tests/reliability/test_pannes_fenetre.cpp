// Faults under the settings file while the real window saves: the game goes on and no statistic is lost.
//
// Each case starts the window as the program does (ChargerIni, then frmGrille), puts the
// disk in a bad state, ends two games and picks a background colour, then mends the
// disk and ends a third game: the file must then hold all three games and the colour.
#include "dossier_essai.h"
#include "montage.h"

#include "platform/application.h"
#include "rules/texte.h"
#include "settings/modini.h"
#include "window/couleur_fond.h"
#include "window/frmgrille.h"
#include "window/panneau.h"
#include "board/plateau.h"

#include <QTest>
#include <QWindow>

#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace vz::test {
namespace {

// One pair and nothing else: removing it ends the game with the full bonus.
constexpr const char* kDernierePaire = R"(
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    11.........
)";
// Cumul gained by one game ended from kDernierePaire, as the checks below use it: 5000 + 2 * 102 =
// 5204 after two games.
constexpr int kTotalPartie = 2 + 100;

// Picks a fixed colour with no user, so the colour step saves without a dialog; the test expects
// store.Fond to hold its decimal text.
class DialogueFixe final : public DialogueCouleur {
public:
    std::optional<std::uint32_t> Choisir() override { return 0x00123456; }
};

// casser puts the settings folder in a bad state and reparer mends it; sauvegardeEchoue means the
// player gets one warning; ancienFichierGarde means the old file must stay byte for byte.
struct Cas {
    const char* nom;
    bool montage;                                    // needs a tmpfs of its own
    std::function<void(const std::string&)> casser;  // the settings folder
    std::function<void(const std::string&)> reparer;
    bool sauvegardeEchoue;                           // while broken
    bool ancienFichierGarde;                         // the old file is still there, whole
};

class PannesFenetre : public DossierEssai {
protected:
    // The window goes before the unmount, also when an assertion ends the loop early with the
    // tmpfs still mounted.
    void TearDown() override
    {
        fenetre.reset();
        if (monte)
            Demonter(disque);
    }

    // Starts the window as the program does, with services that count instead of showing: each
    // "Bonus" message counts a finished game, an exclamation under the application title counts a
    // save warning, any other message fails the test, and quitter must never be called.
    void Demarrer()
    {
        ChargerIni(store, disque); // what Main does
        ServicesFenetre services;
        services.hasard = [this] { return de.Tirer(); };
        services.message = [this](const QString&, IconeMessage icone, const QString& titre) {
            if (titre == QLatin1String("Bonus"))
                ++bonus;
            else if (titre == QLatin1String(kTitreApplication) && icone == IconeMessage::Exclamation)
                ++echecs;
            else
                ADD_FAILURE() << titre.toStdString();
        };
        services.quitter = [this] { ++fins; };
        fenetre = std::make_unique<frmGrille>(store, services);
        fenetre->show();
        fenetre->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    }

    // Ends a game through the player's clicks: select the last pair, click it again.
    void FinirPartie()
    {
        // F2, then the grid is replaced by the one-pair text; Rafraichir makes the board match it
        // before the clicks.
        QTest::keyClick(fenetre->windowHandle(), Qt::Key_F2);
        ASSERT_TRUE(LireTexteGrille(fenetre->grille(), kDernierePaire));
        fenetre->Rafraichir();
        Plateau* plateau = fenetre->Frame1();
        // kColonnes * 11 is the first cell of the twelfth row, where the "11" pair sits; its
        // centre is mapped to window coordinates because the clicks go to the window handle.
        const QPoint point = plateau->mapTo(fenetre.get(), plateau->RectangleBille(kColonnes * 11).center());
        // First click selects the pair, the second on the same cell removes it; the score panel
        // shows the game ended.
        QTest::mouseClick(fenetre->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseClick(fenetre->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
        ASSERT_TRUE(fenetre->fraScore()->isVisible());
    }

    std::string disque = Chemin("disque");
    bool monte = false;
    ModIni store;
    // A fixed seed, so the draws repeat from run to run.
    vz::Hasard de{1226};
    std::unique_ptr<frmGrille> fenetre;
    int bonus = 0;
    int echecs = 0;
    int fins = 0;
};

TEST_F(PannesFenetre, EveryFaultLeavesTheGameRunningAndLosesNoStatistic)
{
    const std::string ini = "/Voriko.ini";
    const Cas cas[] = {
        {"a full disk", true,
         [](const std::string& d) { Remplir(d + "/bourre", 0); },
         [](const std::string& d) { std::filesystem::remove(d + "/bourre"); }, true, true},
        {"a read-only settings file", false,
         [&](const std::string& d) { ::chmod((d + ini).c_str(), 0444); },
         [&](const std::string& d) { ::chmod((d + ini).c_str(), 0644); }, true, true},
        {"a read-only folder", true,
         [](const std::string& d) { RemonterLectureSeule(d, true); },
         [](const std::string& d) { RemonterLectureSeule(d, false); }, true, true},
        {"the folder gone", false,
         [](const std::string& d) { std::filesystem::remove_all(d); },
         [](const std::string& d) { std::filesystem::create_directory(d); }, true, false},
        {"a folder at the settings path", false,
         [&](const std::string& d) {
             // A folder of the same name takes the file's place, so the save's replacement cannot
             // land there.
             std::filesystem::remove(d + ini);
             std::filesystem::create_directory(d + ini);
         },
         [&](const std::string& d) { std::filesystem::remove(d + ini); }, true, false},
        {"a loop of links at the settings path", false,
         [&](const std::string& d) {
             // A link to itself: loads nothing, and the save replaces the link, so this case never
             // fails.
             std::filesystem::remove(d + ini);
             ::symlink("Voriko.ini", (d + ini).c_str());
         },
         [](const std::string&) {}, false, false},
    };

    int survecus = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Cases needing a tmpfs are skipped, not failed, without a private mount namespace.
        if (c.montage && !MontagesPossibles()) {
            std::printf("skipped without mounts: %s\n", c.nom);
            continue;
        }
        std::filesystem::create_directory(disque);
        if (c.montage) {
            monte = MonterTmpfs(disque, 128 * 1024);
            ASSERT_TRUE(monte);
        }

        ModIni ancien;
        ancien.Cumul = 5000;
        ancien.Nparties = 40;
        ancien.Best = 300;
        ancien.Figure = "";
        ancien.Fond = "255";
        ancien.CheminIni = disque + ini;
        // The old file is written before the window starts; its text is kept to check it stays
        // whole.
        ASSERT_TRUE(SauveIni(ancien));
        const std::string ancienTexte = Lire(ancien.CheminIni);

        // Store and counters start fresh each case, and Demarrer loads them from the folder.
        store = ModIni{};
        bonus = echecs = fins = 0;
        Demarrer();
        ASSERT_EQ(store.Nparties, 40);

        c.casser(disque);
        FinirPartie();
        FinirPartie();
        DialogueFixe dialogue;
        CouleurDeFond(*fenetre, dialogue);

        EXPECT_EQ(bonus, 2);
        // Two games and the colour each save and fail, yet the warning comes only once.
        EXPECT_EQ(echecs, c.sauvegardeEchoue ? 1 : 0) << "the player hears of a failing save once";
        EXPECT_EQ(store.Nparties, 42);
        EXPECT_EQ(store.Cumul, 5000 + 2 * kTotalPartie);
        EXPECT_EQ(store.Fond, std::to_string(0x00123456));
        if (c.ancienFichierGarde) {
            EXPECT_EQ(Lire(ancien.CheminIni), ancienTexte) << "the old file must stay whole";
        }
        EXPECT_TRUE(fenetre->isVisible());

        // After repair the third game saves the whole store held in memory, so the file gets
        // Nparties 43 and Cumul 5000 + 3 * 102 = 5306.
        c.reparer(disque);
        FinirPartie();
        ModIni relu;
        ChargerIni(relu, disque);
        EXPECT_EQ(relu.Nparties, 43) << "statistics lost";
        EXPECT_EQ(relu.Cumul, 5000 + 3 * kTotalPartie);
        EXPECT_EQ(relu.Best, 300);
        EXPECT_EQ(relu.Fond, std::to_string(0x00123456));
        EXPECT_EQ(echecs, c.sauvegardeEchoue ? 1 : 0);
        EXPECT_EQ(fins, 0);
        // HasFailure covers the whole test so far, so this counts cases up to the first failing
        // one.
        if (!HasFailure())
            ++survecus;

        // Per-case cleanup in the same order as TearDown, then the folder is removed so the next
        // case starts empty.
        fenetre.reset();
        if (monte) {
            Demonter(disque);
            monte = false;
        }
        std::filesystem::remove_all(disque);
    }
    std::printf("faults survived at the window's save: %d\n", survecus);
    RecordProperty("faults_survived", survecus);
}

// Start-up with something at the settings path that is no settings file: the program
// starts with the start values at once (nothing blocks on a pipe or reads a device
// forever), plays, and its saves either replace a link or leave the odd object alone.
TEST_F(PannesFenetre, StartingOnWhatIsNoSettingsFileNeitherBlocksNorCrashes)
{
    struct Depart {
        const char* nom;
        std::function<void(const std::string&)> preparer; // the settings path
        bool sauvegardeReussie;
    };
    const Depart cas[] = {
        {"a FIFO without writer", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, false},
        {"a link to /dev/zero", [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); }, true},
        {"a link to /dev/urandom", [](const std::string& p) { ::symlink("/dev/urandom", p.c_str()); }, true},
        {"a link to a folder", [](const std::string& p) { ::symlink("/", p.c_str()); }, true},
        {"64 MiB without a line end",
         [](const std::string& p) {
             std::filesystem::create_directories(std::filesystem::path(p).parent_path());
             std::ofstream(p) << "Cumul=7";
             // 64 << 20 = 67108864 bytes: "Cumul=7" followed by zero bytes and no line end; the
             // start values must still be 0.
             std::filesystem::resize_file(p, 64 << 20);
         },
         true},
        {"binary bytes",
         [](const std::string& p) {
             std::string octets;
             for (int i = 0; i < 4096; ++i)
                 octets += static_cast<char>((i * 7919) & 0xFF);
             std::ofstream(p, std::ios::binary) << octets;
         },
         true},
    };
    for (const Depart& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::create_directory(disque);
        c.preparer(disque + "/Voriko.ini");
        store = ModIni{};
        bonus = echecs = fins = 0;
        Demarrer();
        // Nothing at the path reads as settings, so every statistic starts at zero.
        EXPECT_EQ(store.Cumul, 0);
        EXPECT_EQ(store.Nparties, 0);
        EXPECT_EQ(store.Best, 0);
        FinirPartie();
        EXPECT_EQ(store.Nparties, 1);
        // Only the FIFO makes the save fail; for the links the save replaces the link.
        EXPECT_EQ(echecs, c.sauvegardeReussie ? 0 : 1);
        if (c.sauvegardeReussie) {
            ModIni relu;
            ChargerIni(relu, disque);
            EXPECT_EQ(relu.Nparties, 1);
            EXPECT_EQ(relu.Cumul, kTotalPartie);
        }
        EXPECT_EQ(fins, 0);
        fenetre.reset();
        std::filesystem::remove_all(disque);
    }
}

} // namespace
} // namespace vz::test
