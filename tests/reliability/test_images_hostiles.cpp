// Player's picture paths that name no picture file: devices, pipes, sockets, loops; each fails at once.
//
// The loader reads custom pictures named in a hand-editable file, so any path can reach
// it. tests/platform covers a missing file, a folder, a FIFO without writer, an empty
// and an oversized file; these are the rest of what a path can name on Linux.
#include "dossier_essai.h"

#include "platform/images.h"

#include <QFile>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vz::test {
namespace {

class ImagesHostiles : public DossierEssai {
protected:
    static Image Charger(const std::string& chemin) { return ChargerImageFichier(QFile::decodeName(chemin.c_str())); }
};

// What the committed fuzz corpus holds as ordinary pictures loads: the failures below
// are the loader refusing, not the loader broken.
TEST_F(ImagesHostiles, OrdinaryPicturesLoad)
{
    const std::string corpus = VZ_CORPUS_IMAGES;
    for (const char* nom : {"figure.png", "figure.gif", "figure.bmp", "figure.svg", "icone-32.ico", "icone-deux-images.ico"})
        EXPECT_NE(Charger(corpus + "/" + nom), nullptr) << nom;
    for (const char* nom : {"bmp-geant-70-octets.bmp", "png-tronque.png", "ico-repertoire-faux.ico", "svg-immense.svg"})
        EXPECT_EQ(Charger(corpus + "/" + nom), nullptr) << nom;
}

TEST_F(ImagesHostiles, NothingButARegularFileIsRead)
{
    // A FIFO with a writer that keeps it open and full: a reader would wait or read forever.
    const std::string tube = Chemin("tube.ico");
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    const int ecrivain = ::open(tube.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(ecrivain, 0);
    const std::string octets(4096, 'x');
    ASSERT_GT(::write(ecrivain, octets.data(), octets.size()), 0);

    // A Unix socket bound at the path.
    const std::string prise = Chemin("prise.ico");
    const int fdPrise = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fdPrise, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    ASSERT_LT(prise.size(), sizeof adresse.sun_path);
    std::copy(prise.begin(), prise.end(), adresse.sun_path);
    ASSERT_EQ(::bind(fdPrise, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);

    // Links: to an endless device, to itself, and a loop of two.
    ASSERT_EQ(::symlink("/dev/zero", Chemin("zero.ico").c_str()), 0);
    ASSERT_EQ(::symlink("boucle.ico", Chemin("boucle.ico").c_str()), 0);
    ASSERT_EQ(::symlink("b.ico", Chemin("a.ico").c_str()), 0);
    ASSERT_EQ(::symlink("a.ico", Chemin("b.ico").c_str()), 0);

    // Just under the size limit, sparse, not a picture: read, refused, no harm.
    const std::string creux = Chemin("creux.ico");
    {
        const int fd = ::open(creux.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, kOctetsMaximum), 0);
        ::close(fd);
    }

    const std::string chemins[] = {
        "/dev/zero", "/dev/urandom", "/dev/null", "/dev/full", "/proc/self/status", "/proc/self/mem", "/",
        tube, prise, Chemin("zero.ico"), Chemin("boucle.ico"), Chemin("a.ico"), creux,
        std::string(5000, '/') + "x.ico", Chemin(std::string(300, 'n') + ".ico"),
    };
    for (const std::string& chemin : chemins)
        EXPECT_EQ(Charger(chemin), nullptr) << chemin.substr(0, 80);

    ::close(fdPrise);
    ::close(ecrivain);
}

} // namespace
} // namespace vz::test
