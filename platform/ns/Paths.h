#pragma once

// The application's home directory and the standard folders in it, as the phone lays them out:
//
//   <home>/Documents   <home>/Library   <home>/Library/Caches   <home>/tmp
//
// The home is, in order of precedence: the folder set with setApplicationHomeDirectory (tests
// use a temporary folder), the LZ_HOME_DIR environment variable, or
// "$XDG_DATA_HOME/<bundle identifier>" (XDG_DATA_HOME defaulting to "~/.local/share").
// The four folders exist from the moment a home is first answered, as they do on the phone from
// installation on, the owner's alone, none of them a link (one found is moved aside: see
// HomeFolder); what goes inside them, callers create, through HomeFolder where a link must not be
// followed.

#include <optional>
#include <string>
#include <vector>

namespace ns {

// The platform's numbering.
enum class SearchPathDirectory {
    Library = 5,
    Document = 9,
    Caches = 13,
};

enum SearchPathDomainMask : unsigned {
    UserDomainMask = 1,
};

// Replaces the application home; an empty value goes back to the environment or the default.
void setApplicationHomeDirectory(std::optional<std::string> path);

// The application home, without a trailing "/".
std::string HomeDirectory();

// "<home>/tmp/", with the trailing "/" the platform gives.
std::string TemporaryDirectory();

// The one folder of that kind in the user domain (and none for other domains). Without tilde
// expansion the path is given relative to the home as "~/Documents".
std::vector<std::string> SearchPathForDirectoriesInDomains(SearchPathDirectory directory, unsigned domainMask,
                                                           bool expandTilde);

}  // namespace ns
