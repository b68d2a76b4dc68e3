// What every fuzz target shares: libFuzzer's entry points and how a broken property stops the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille);
// Optional: the replay main calls it when the target defines it, as libFuzzer does.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace vz::fuzz {

// A property that does not hold is a finding: say which, then abort, so that libFuzzer
// keeps the input and the replay test fails on it.
[[noreturn]] inline void Echec(const char* propriete, const char* fichier, int ligne)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", fichier, ligne, propriete);
    std::fflush(stderr);
    std::abort();
}

} // namespace vz::fuzz

#define VZ_VERIFIER(condition) \
    ((condition) ? static_cast<void>(0) : ::vz::fuzz::Echec(#condition, __FILE__, __LINE__))
