// What analysis found from each position reached: the best whole line from it and what it
// makes, kept so that the next review, hint or search starts from it and its values only
// grow. Plain C++, no Qt; the SQL behind Historique's calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace vz::historique {

struct PositionConnue {
    // The board: 132 characters, row by row from the top, '0' for an empty cell and '1' to
    // '5' for the colours, figures fallen and columns closed as the rules leave them.
    std::string position;
    std::uint32_t donne = 0; // the deal it was reached from, for the size bound
    int points = 0;          // what the line makes from the position, the end's bonus included
    std::string coups;       // the line, "r,c r,c …"
    bool exacte = false;     // the best there is: the position was solved to its end
    double secondes = 0;     // of search spent on the position in all
    std::string date;        // last written, a UTC instant
};

// Positions kept at most: about 50 MB of file (a position takes some 500 bytes with its
// line and its key's index entry). Beyond, the oldest of deals played only once go first.
inline constexpr std::size_t kPositionsMax = 100000;

// Keeps the better of what is stored and what is given, position by position (more points,
// or as many and proved best; the time spent only grows), then drops what the bound
// leaves no room for. Within the caller's transaction. An SQLite code.
int EcrirePositions(sqlite3* base, const std::vector<PositionConnue>& positions, std::size_t maximum);
std::optional<PositionConnue> LirePosition(sqlite3* base, const std::string& position);
// The better of two lines kept for one position, with the greater time: what a writer
// keeps waiting merges as the file does.
PositionConnue PositionFusionnee(const PositionConnue& a, const PositionConnue& b);

inline constexpr const char* kSchemaPositions = R"(
CREATE TABLE IF NOT EXISTS positions (
    position TEXT PRIMARY KEY,
    donne INTEGER NOT NULL,
    points INTEGER NOT NULL,
    coups TEXT NOT NULL,
    exacte INTEGER NOT NULL DEFAULT 0,
    secondes REAL NOT NULL DEFAULT 0,
    date TEXT NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS positions_date ON positions (date);
)";

} // namespace vz::historique
