// The rating link: lookup through the temporary document, the run-long cache, the messages.
#include "about/lien_vote.h"
#include "platform/navigateur.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace vz {
namespace {

// Writes its argument count and arguments, one a line, next to itself; only shell
// built-ins and an absolute mv, since the test's PATH holds nothing else.
constexpr char kFauxOuvreur[] =
    "#!/bin/sh\n"
    "out=\"${0%/*}/appel.txt\"\n"
    "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
    "/bin/mv \"$out.tmp\" \"$out\"\n";

std::string Lire(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return "<absent>";
    return f.readAll().toStdString();
}

void Ecrire(const QString& chemin, const std::string& contenu)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(contenu.data(), static_cast<qint64>(contenu.size())), static_cast<qint64>(contenu.size()));
}

void InstallerOuvreur(const QString& dossier)
{
    ASSERT_TRUE(QDir().mkpath(dossier));
    const QString chemin = dossier + "/xdg-open";
    Ecrire(chemin, kFauxOuvreur);
    ASSERT_TRUE(QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The opener runs detached; its report appears when it has finished.
std::optional<std::vector<std::string>> AttendreAppel(const QString& dossierOuvreur)
{
    const QString rapport = dossierOuvreur + "/appel.txt";
    QDeadlineTimer limite(20000);
    while (!QFileInfo::exists(rapport)) {
        if (limite.hasExpired())
            return std::nullopt;
        QThread::msleep(10);
    }
    std::vector<std::string> lignes;
    std::string texte = Lire(rapport);
    std::size_t debut = 0;
    for (std::size_t fin; (fin = texte.find('\n', debut)) != std::string::npos; debut = fin + 1)
        lignes.push_back(texte.substr(debut, fin - debut));
    QFile::remove(rapport);
    return lignes;
}

class PathTemporaire {
public:
    explicit PathTemporaire(const std::string& valeur)
    {
        if (const char* ancien = std::getenv("PATH"))
            ancien_ = ancien;
        ::setenv("PATH", valeur.c_str(), 1);
    }
    ~PathTemporaire()
    {
        if (ancien_)
            ::setenv("PATH", ancien_->c_str(), 1);
        else
            ::unsetenv("PATH");
    }
    PathTemporaire(const PathTemporaire&) = delete;
    PathTemporaire& operator=(const PathTemporaire&) = delete;

private:
    std::optional<std::string> ancien_;
};

// The real shell functions, watched: what the temporary document held at the moment of
// each lookup, and how many lookups and starts there were.
class CoquilleObservee : public Coquille {
public:
    int TrouverExecutable(const std::string& fichier, std::string& resultat) override
    {
        contenusALaRecherche.push_back(Lire(QString::fromStdString(fichier)));
        return Coquille::TrouverExecutable(fichier, resultat);
    }
    int LancerProgramme(const std::string& programme, const std::string& parametres) override
    {
        ++lancements;
        return Coquille::LancerProgramme(programme, parametres);
    }
    std::vector<std::string> contenusALaRecherche;
    int lancements = 0;
};

class AvertisseurEnregistre : public Avertisseur {
public:
    void Exclamation(const std::string& texte, const std::string& titre) override
    {
        messages.emplace_back(texte, titre);
        if (!surveille.isEmpty() && QFileInfo(surveille).exists())
            ++fichierPresentAuMessage;
    }
    std::vector<std::pair<std::string, std::string>> messages;
    QString surveille; // a file that must be gone whenever a box is up
    int fichierPresentAuMessage = 0;
};

const std::pair<std::string, std::string> kSansNavigateur{"Could not find associated Browser", "Browser Not Found"};
const std::pair<std::string, std::string> kPageNonOuverte{"Web Page not Opened", "URL Failed"};

class LienVote : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(racine_.isValid());
        ASSERT_TRUE(QDir().mkpath(Programme()));
        InstallerOuvreur(Ouvreur());
        avertisseur_.surveille = Temporaire();
    }
    QString Programme() const { return racine_.path() + "/programme"; }
    QString Ouvreur() const { return racine_.path() + "/bin"; }
    QString Temporaire() const { return Programme() + "/temphtm.HTM"; }
    std::string ProgrammeStd() const { return Programme().toStdString(); }
    std::string OuvreurStd() const { return (Ouvreur() + "/xdg-open").toStdString(); }

    void Cliquer() { lblVote_Click(etat_, ProgrammeStd(), coquille_, avertisseur_); }

    QTemporaryDir racine_;
    EtatVote etat_;
    CoquilleObservee coquille_;
    AvertisseurEnregistre avertisseur_;
};

// Guards against a lookup made without its document, a document left behind, or an
// address split into several arguments at its blank or its ampersand.
TEST_F(LienVote, FirstClickLooksUpThroughTheTemporaryDocumentAndStartsTheOpener)
{
    PathTemporaire path("/nonexistent:" + Ouvreur().toStdString());
    Cliquer();

    ASSERT_EQ(coquille_.contenusALaRecherche.size(), 1u);
    EXPECT_EQ(coquille_.contenusALaRecherche[0], "\"<HTML> <\\HTML>\"\r\n");
    EXPECT_FALSE(QFileInfo::exists(Temporaire()));
    EXPECT_EQ(etat_.Navigateur, OuvreurStd());
    EXPECT_TRUE(avertisseur_.messages.empty());

    const auto appel = AttendreAppel(Ouvreur());
    ASSERT_TRUE(appel.has_value()) << "the opener was never started";
    EXPECT_EQ(*appel, (std::vector<std::string>{"1", "https://www.example.org/vote.asp?I=1226&L=Voriko Zentap"}));
}

// Guards against a cache that dies with the box: the second click of the run must start
// the browser at once, with no document and no lookup, even where none could be made.
TEST_F(LienVote, LaterClicksOfTheRunSkipTheLookup)
{
    PathTemporaire path(Ouvreur().toStdString());
    Cliquer();
    ASSERT_TRUE(AttendreAppel(Ouvreur()).has_value());

    ASSERT_TRUE(QDir(Programme()).removeRecursively());
    Cliquer();
    EXPECT_EQ(coquille_.contenusALaRecherche.size(), 1u);
    EXPECT_EQ(coquille_.lancements, 2);
    EXPECT_TRUE(avertisseur_.messages.empty());
    ASSERT_TRUE(AttendreAppel(Ouvreur()).has_value());
    EXPECT_FALSE(QFileInfo::exists(Temporaire()));
}

// Guards against writing through whatever sits at the temporary path: a stale file is
// replaced, and a planted link is removed without touching what it points to.
TEST_F(LienVote, WhateverSitsAtTheTemporaryPathIsReplacedNeverFollowed)
{
    const QString cible = racine_.path() + "/precieux.txt";
    struct Cas {
        const char* nom;
        bool lien;
    };
    for (const Cas& cas : {Cas{"stale file", false}, Cas{"planted link", true}}) {
        SCOPED_TRACE(cas.nom);
        Ecrire(cible, "ne pas toucher");
        if (cas.lien) {
            ASSERT_TRUE(QFile::link(cible, Temporaire()));
        } else {
            Ecrire(Temporaire(), "ancien contenu bien plus long que le nouveau\r\n");
        }
        etat_.Navigateur.clear();
        coquille_.contenusALaRecherche.clear();

        PathTemporaire path(Ouvreur().toStdString());
        Cliquer();
        ASSERT_EQ(coquille_.contenusALaRecherche.size(), 1u);
        EXPECT_EQ(coquille_.contenusALaRecherche[0], "\"<HTML> <\\HTML>\"\r\n");
        EXPECT_FALSE(QFileInfo(Temporaire()).exists() || QFileInfo(Temporaire()).isSymLink());
        EXPECT_EQ(Lire(cible), "ne pas toucher");
        EXPECT_TRUE(avertisseur_.messages.empty());
        ASSERT_TRUE(AttendreAppel(Ouvreur()).has_value());
    }
}

// Guards against a silent failure, a cached empty path, a start attempted with no
// browser, or a document left lying while a box waits: no opener (or no document to ask
// about) gives the message twice, the document already gone, and the next click looks again.
TEST_F(LienVote, FailedLookupWarnsTwiceAndCachesNothing)
{
    struct Cas {
        const char* nom;
        bool sansOuvreur;
        bool sansDossier;
    };
    for (const Cas& cas : {Cas{"no opener on the PATH", true, false},
                           Cas{"temporary document cannot be made", false, true}}) {
        SCOPED_TRACE(cas.nom);
        coquille_ = CoquilleObservee{};
        avertisseur_.messages.clear();
        if (cas.sansDossier) {
            ASSERT_TRUE(QDir(Programme()).removeRecursively());
        }
        PathTemporaire path(cas.sansOuvreur ? (racine_.path() + "/vide").toStdString() : Ouvreur().toStdString());

        Cliquer();
        EXPECT_EQ(avertisseur_.messages, (std::vector{kSansNavigateur, kSansNavigateur}));
        EXPECT_EQ(avertisseur_.fichierPresentAuMessage, 0);
        EXPECT_TRUE(etat_.Navigateur.empty());
        EXPECT_EQ(coquille_.lancements, 0);
        EXPECT_FALSE(QFileInfo::exists(Temporaire()));

        Cliquer();
        EXPECT_EQ(coquille_.contenusALaRecherche.size(), 2u);
        EXPECT_EQ(avertisseur_.messages.size(), 4u);
        ASSERT_TRUE(QDir().mkpath(Programme()));
    }
}

// Guards against a cache dropped or kept wrongly when the browser disappears: every
// click says so, and the cached path stays.
TEST_F(LienVote, OpenerRemovedAfterCachingGivesWebPageNotOpenedEachTime)
{
    PathTemporaire path(Ouvreur().toStdString());
    Cliquer();
    ASSERT_TRUE(AttendreAppel(Ouvreur()).has_value());
    ASSERT_TRUE(QFile::remove(Ouvreur() + "/xdg-open"));

    Cliquer();
    Cliquer();
    EXPECT_EQ(avertisseur_.messages, (std::vector{kPageNonOuverte, kPageNonOuverte}));
    EXPECT_EQ(etat_.Navigateur, OuvreurStd());
    EXPECT_EQ(coquille_.contenusALaRecherche.size(), 1u);
}

// Guards against a fixed result buffer: a browser path far beyond 255 characters is
// neither overrun nor cut, and the browser starts from it.
TEST_F(LienVote, BrowserPathLongerThan255CharactersIsKeptWhole)
{
    QString profond = racine_.path();
    while (profond.size() < 400)
        profond += "/un-dossier-au-nom-assez-long-pour-allonger-le-chemin";
    InstallerOuvreur(profond);
    PathTemporaire path(profond.toStdString());

    Cliquer();
    EXPECT_EQ(etat_.Navigateur, (profond + "/xdg-open").toStdString());
    EXPECT_GT(etat_.Navigateur.size(), 255u);
    EXPECT_TRUE(avertisseur_.messages.empty());
    EXPECT_TRUE(AttendreAppel(profond).has_value());
}

// The PATH search: which entries can name the opener.
class RechercheOuvreur : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(racine_.isValid());
        document_ = racine_.path().toStdString() + "/page.HTM";
        ASSERT_TRUE(CreerFichierNeuf(document_, "x"));
    }
    std::string Dossier(const char* nom)
    {
        const QString chemin = racine_.path() + "/" + nom;
        EXPECT_TRUE(QDir().mkpath(chemin));
        return chemin.toStdString();
    }
    QTemporaryDir racine_;
    std::string document_;
};

// Guards against answers that are not a runnable program or that depend on the current
// folder: such entries are passed over and the next usable one is taken.
TEST_F(RechercheOuvreur, OnlyAnExecutableRegularFileInAnAbsoluteFolderCounts)
{
    const std::string nonExecutable = Dossier("non-executable");
    Ecrire(QString::fromStdString(nonExecutable + "/xdg-open"), "#!/bin/sh\n");
    const std::string repertoire = Dossier("repertoire");
    Dossier("repertoire/xdg-open");
    const std::string bon = Dossier("bon");
    InstallerOuvreur(QString::fromStdString(bon));
    const std::string second = Dossier("second");
    InstallerOuvreur(QString::fromStdString(second));

    // A relative entry holding an opener, reachable from the current folder.
    const QString ancienDossier = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(racine_.path()));
    Dossier("relatif");
    InstallerOuvreur(racine_.path() + "/relatif");

    PathTemporaire path("::relatif:" + nonExecutable + ":" + repertoire + ":" + bon + "/:" + second);
    std::string resultat = "ancien";
    EXPECT_GT(TrouverExecutable(document_, resultat), 32);
    EXPECT_EQ(resultat, bon + "/xdg-open");

    ::setenv("PATH", ("relatif:" + nonExecutable).c_str(), 1);
    EXPECT_LE(TrouverExecutable(document_, resultat), 32);
    EXPECT_EQ(resultat, "");
    ASSERT_TRUE(QDir::setCurrent(ancienDossier));
}

// Guards against a lookup that succeeds for a document that does not exist.
TEST_F(RechercheOuvreur, MissingDocumentFails)
{
    InstallerOuvreur(racine_.path() + "/bin");
    PathTemporaire path((racine_.path() + "/bin").toStdString());
    std::string resultat;
    EXPECT_LE(TrouverExecutable(document_ + ".absent", resultat), 32);
    EXPECT_LE(TrouverExecutable(racine_.path().toStdString(), resultat), 32);
    EXPECT_GT(TrouverExecutable(document_, resultat), 32);
}

// Guards against a start that reports success for nothing, or runs a bare name from the PATH.
TEST(LancerProgramme, FailsForMissingOrRelativePrograms)
{
    EXPECT_LE(LancerProgramme("", "x"), 32);
    EXPECT_LE(LancerProgramme("/nonexistent/xdg-open", "x"), 32);
    EXPECT_LE(LancerProgramme("sh", "-c"), 32);
}

} // namespace
} // namespace vz
