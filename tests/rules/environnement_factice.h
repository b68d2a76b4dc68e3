// A stand-in for the window in tests: records what the rules ask of it, draws from a seed.
#pragma once

#include "rules/environnement.h"
#include "rules/grille.h"
#include "rules/hasard.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz::test {

// A picture that knows its colour, so a test can tell which reference a cell shows.
class ImageTest : public ImageData {
public:
    explicit ImageTest(int couleur) : couleur(couleur) {}
    int couleur;
};

// Gives the five reference pictures distinct objects.
inline void DonnerReferences(Grille& g)
{
    for (int c = 1; c <= 5; ++c)
        g.Reference[c] = std::make_shared<ImageTest>(c);
}

class EnvironnementFactice : public Environnement {
public:
    explicit EnvironnementFactice(std::uint64_t graine = 1) : hasard(graine) {}

    void MessageBonus(const std::string& texte) override { messages.push_back(texte); }
    void TraiterEvenements() override
    {
        ++traitements;
        if (pendantTraitement)
            pendantTraitement();
    }
    void RedessinerPlateau() override { ++redessins; }
    bool SauveIni() override
    {
        ++sauvegardes;
        return sauvegardeReussie;
    }
    void RelireStatistiques() override
    {
        ++relectures;
        if (pendantRelecture)
            pendantRelecture();
    }
    void AmorcerHasard() override { ++amorcages; }
    double Hasard() override
    {
        if (!tirages.empty()) {
            double u = tirages.front();
            tirages.pop_front();
            return u;
        }
        return hasard.Tirer();
    }

    std::vector<std::string> messages;
    int traitements = 0;
    int redessins = 0;
    int sauvegardes = 0;
    int amorcages = 0;
    int relectures = 0;
    bool sauvegardeReussie = true;
    std::function<void()> pendantTraitement; // events the queue holds at the end of a game
    std::function<void()> pendantRelecture;  // what the settings file holds by then
    std::deque<double> tirages;              // drawn first, then the seeded generator
    vz::Hasard hasard;
};

} // namespace vz::test
