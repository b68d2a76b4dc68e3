// Sets TZ for one test and puts it back: times are written as UTC instants and shown in
// the player's zone, and a test says which zone it plays in.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace vz::test {

class FuseauHoraire {
public:
    explicit FuseauHoraire(const char* tz)
    {
        if (const char* avant = std::getenv("TZ"))
            avant_ = avant;
        ::setenv("TZ", tz, 1);
        ::tzset(); // localtime_r reads TZ only at tzset
    }
    ~FuseauHoraire()
    {
        if (avant_)
            ::setenv("TZ", avant_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    FuseauHoraire(const FuseauHoraire&) = delete;
    FuseauHoraire& operator=(const FuseauHoraire&) = delete;

private:
    std::optional<std::string> avant_;
};

} // namespace vz::test
