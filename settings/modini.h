// The settings store and the settings file: read a key, append a line, save, load.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vz {

// Values that outlive a game; one instance for the whole run.
struct ModIni {
    std::int32_t Cumul = 0;
    std::int32_t Nparties = 0;
    std::int32_t Best = 0;
    std::string Figure;
    std::string Fond;
    std::array<std::string, 6> Perso; // [1..5] used
    std::string CheminIni;
};

// The value of the first line among lines 1..201 that begins with cle, or "".
std::string LireIni(const std::string& cle, const std::string& chemin);

// Appends "cle=valeur" CR LF, retrying once; false when both tries failed.
bool EcrireIni(const std::string& cle, const std::string& chemin, const std::string& valeur);
bool EcrireIni(const std::string& cle, const std::string& chemin, std::int32_t valeur);

// Rewrites the file at store.CheminIni with the ten lines, atomically; false on any
// failure, and then the old file is left whole.
bool SauveIni(const ModIni& store);

// Fixes CheminIni from the program's folder and loads the store from that file.
void ChargerIni(ModIni& store, const std::string& dossierProgramme);

} // namespace vz
