// A process killed in the middle of saving the settings leaves the old file or the new one, never a cut one.
#include "dossier_essai.h"

#include "settings/modini.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::test {
namespace {

class Coupure : public DossierEssai {
protected:
    static ModIni Store(std::int32_t graine, const std::string& chemin)
    {
        ModIni s;
        s.Cumul = 100000 + graine;
        s.Nparties = 100 + graine;
        s.Best = 1000 + graine;
        s.Figure = std::to_string(graine % 7);
        s.Fond = std::to_string(16761087 - graine);
        for (int k = 1; k <= 5; ++k)
            s.Perso[k] = "/home/joueur/images/figure-" + std::to_string(graine) + "-" + std::to_string(k) + ".ico";
        s.CheminIni = chemin;
        return s;
    }
};

// Hundreds of times: a child saves two stores in turn as fast as it can and is killed
// at a random moment. The file must then hold one of the two contents exactly, or be
// absent when the child was killed before its first save ended. A kill inside a save
// can leave that save's temporary file (the name carries the pid, so two running games
// never share one); it is never read as the settings, and the next save removes it.
TEST_F(Coupure, SigkillAtRandomMomentsNeverLeavesACutFile)
{
    const std::string chemin = Chemin("Voriko.ini");
    const ModIni a = Store(1, chemin);
    const ModIni b = Store(2, chemin);
    const std::string texteA = DixLignes(a);
    const std::string texteB = DixLignes(b);

    // How long one save takes here (flushing to disk dominates), so that the kills are
    // spread over the first three saves of each child, wherever they fall in a save.
    const auto debut = std::chrono::steady_clock::now();
    for (int k = 0; k < 5; ++k)
        ASSERT_TRUE(SauveIni(k % 2 ? b : a));
    const auto uneSauvegarde = std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now() - debut) / 5;
    std::mt19937 hasard(20261212);
    std::uniform_int_distribution<long> delai(0, std::max<long>(3 * uneSauvegarde.count(), 300));
    constexpr int kCoupures = 300;
    int sansFichier = 0;
    int fichierA = 0;
    int fichierB = 0;
    std::size_t temporairesMax = 0;

    for (int n = 0; n < kCoupures; ++n) {
        // Every tenth round starts without a file: the first save must not leave a cut one either.
        if (n % 10 == 0)
            std::filesystem::remove(chemin);
        int tube[2];
        ASSERT_EQ(::pipe(tube), 0);
        const pid_t enfant = ::fork();
        ASSERT_GE(enfant, 0);
        if (enfant == 0) {
            ::close(tube[0]);
            const char pret = 1;
            if (::write(tube[1], &pret, 1) != 1)
                ::_exit(2);
            for (;;) {
                SauveIni(a);
                SauveIni(b);
            }
        }
        ::close(tube[1]);
        char pret = 0;
        ASSERT_EQ(::read(tube[0], &pret, 1), 1); // the child runs: the delay counts from here
        ::close(tube[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delai(hasard)));
        ASSERT_EQ(::kill(enfant, SIGKILL), 0);
        int etat = 0;
        ASSERT_EQ(::waitpid(enfant, &etat, 0), enfant);
        ASSERT_TRUE(WIFSIGNALED(etat) && WTERMSIG(etat) == SIGKILL);

        std::error_code erreur;
        if (!std::filesystem::exists(chemin, erreur)) {
            ++sansFichier;
        } else {
            const std::string contenu = Lire(chemin);
            ASSERT_TRUE(contenu == texteA || contenu == texteB)
                << "round " << n << ": a cut or mixed file of " << contenu.size() << " bytes:\n" << contenu;
            (contenu == texteA ? fichierA : fichierB)++;
            ModIni charge;
            ChargerIni(charge, dossier);
            const ModIni& attendu = contenu == texteA ? a : b;
            EXPECT_EQ(charge.Cumul, attendu.Cumul);
            EXPECT_EQ(charge.Nparties, attendu.Nparties);
            EXPECT_EQ(charge.Perso, attendu.Perso);
        }

        // Leftovers: each save first removes what killed saves left, so at most the one
        // temporary of the last killed child remains.
        std::size_t temporaires = 0;
        for (const std::string& nom : Noms(dossier)) {
            if (nom == "Voriko.ini")
                continue;
            ASSERT_EQ(nom.rfind("Voriko.ini.", 0), 0u) << nom;
            ASSERT_EQ(nom.substr(nom.size() - 4), ".tmp") << nom;
            ++temporaires;
        }
        ASSERT_LE(temporaires, 1u);
        temporairesMax = std::max(temporairesMax, temporaires);
    }
    EXPECT_EQ(sansFichier + fichierA + fichierB, kCoupures);
    std::printf("%d kills (one save: %ld us): file absent %d, content A %d, content B %d, "
                "temporaries left %zu\n",
                kCoupures, static_cast<long>(uneSauvegarde.count()), sansFichier, fichierA, fichierB,
                temporairesMax);
    // Both contents were seen, so kills landed on both sides of the renames.
    EXPECT_GT(fichierA, 0);
    EXPECT_GT(fichierB, 0);
    RecordProperty("kills", kCoupures);
    RecordProperty("temporaries_left", static_cast<int>(temporairesMax));
}

} // namespace
} // namespace vz::test
