// Replays saved fuzz inputs through a target without libFuzzer, so any compiler can run the corpus.
#include "cible.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Lire(const std::filesystem::path& chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

} // namespace

// Arguments: files, or folders whose regular files are replayed in name order. A target
// that breaks a property aborts; an empty replay fails too, so that a corpus that went
// missing does not pass unnoticed.
int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    std::vector<std::filesystem::path> fichiers;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path chemin(argv[i]);
        if (std::filesystem::is_directory(chemin)) {
            for (const auto& entree : std::filesystem::directory_iterator(chemin))
                if (entree.is_regular_file())
                    fichiers.push_back(entree.path());
        } else {
            fichiers.push_back(chemin);
        }
    }
    std::sort(fichiers.begin(), fichiers.end());
    if (fichiers.empty()) {
        std::cerr << "no input to replay\n";
        return 1;
    }
    std::size_t octets = 0;
    for (const auto& chemin : fichiers) {
        const std::vector<std::uint8_t> donnees = Lire(chemin);
        octets += donnees.size();
        LLVMFuzzerTestOneInput(donnees.data(), donnees.size());
    }
    std::cout << "replayed " << fichiers.size() << " inputs, " << octets << " bytes\n";
    return 0;
}
