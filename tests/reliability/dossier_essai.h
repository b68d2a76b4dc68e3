// The settings tests' fresh folder, and the ten lines a save must leave for a store.
#pragma once

#include "../settings/dossier_temporaire.h"

#include "settings/modini.h"

#include <string>

namespace vz::test {

class DossierEssai : public DossierTemporaire {
protected:
    // The whole settings file a successful save of s writes.
    static std::string DixLignes(const ModIni& s)
    {
        std::string t = "Cumul=" + std::to_string(s.Cumul) + "\r\nNparties=" + std::to_string(s.Nparties) +
                        "\r\nBest=" + std::to_string(s.Best) + "\r\nFigure=" + s.Figure + "\r\nFond=" + s.Fond +
                        "\r\n";
        for (int k = 1; k <= 5; ++k)
            t += "Perso" + std::to_string(k) + "=" + s.Perso[k] + "\r\n";
        return t;
    }
};

} // namespace vz::test
