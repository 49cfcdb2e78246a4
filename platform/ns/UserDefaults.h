#pragma once

// The application's preferences: a table of property-list values (strings, numbers, booleans,
// dates, data, and arrays and dictionaries of those) kept in one XML property-list file,
// "<home>/Library/Preferences/<bundle identifier>.plist".
//
// Every change is written at once, replacing the file atomically, so that a reader (another
// process included) sees the old or the new table, never a part; a change whose write failed
// stays pending for `synchronize`. A change that would give a table the file cannot hold (more
// than kStateFileSizeLimit) is dropped instead, so that later changes still reach the file. A
// file that cannot be read as a table is moved aside (see moveAsideCorruptFile) with the reason
// logged, and the store starts empty: nothing is overwritten silently. All members may be called
// from any thread.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ns/Array.h"
#include "platform/ns/Data.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Object.h"

namespace ns {

class UserDefaults : public Object {
    NS_OBJECT_NAMED(UserDefaults, "NSUserDefaults", Object)
public:
    // A store on the file `name` of the folder `folder` of an application home ("Library/Preferences"),
    // loaded at once. A link in place of the folder, a folder above it in the home, or the file is
    // moved aside, never followed (see HomeFolder).
    UserDefaults(std::string home, std::string folder, std::string name);

    // The store of the current application home and bundle identifier.
    static Ref<UserDefaults> standardUserDefaults();
    // Forgets the standard store; the next standardUserDefaults reads the file again (tests
    // change the home between uses).
    static void resetStandardUserDefaults();

    const std::string& path() const { return path_; }

    Id objectForKey(std::string_view key) const;
    // Stores an immutable copy. A nil value removes the key. A value that is not a property list,
    // or that would make the file larger than it may be, is refused: false, with the reason
    // logged, and the store unchanged.
    bool setObject(const Id& value, std::string_view key);
    void removeObjectForKey(std::string_view key);
    void setBool(bool value, std::string_view key);
    void setInteger(std::int64_t value, std::string_view key);
    void setDouble(double value, std::string_view key);

    // Typed reads, converting as the platform does; a missing key or a value of another kind
    // gives nothing, 0, NO or nil.
    // A string, or the text of a number.
    std::optional<std::string> stringForKey(std::string_view key) const;
    // A number, or the leading number of a string.
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    // A number that is not zero, or a string starting with Y, y, T, t or a digit 1 to 9
    // (after white space, a sign and leading zeros): "YES", "true", "1".
    bool boolForKey(std::string_view key) const;
    Ref<Array> arrayForKey(std::string_view key) const;
    Ref<Dictionary> dictionaryForKey(std::string_view key) const;
    Ref<Data> dataForKey(std::string_view key) const;

    // Every key and value.
    Ref<Dictionary> dictionaryRepresentation() const;

    // Writes changes still pending; false (with the reason logged) when the file cannot be
    // written, in which case they stay pending.
    bool synchronize();

private:
    enum class Write { Done, Failed, Refused };

    void load();
    Write writeLocked();

    std::string home_;
    std::string folder_;
    std::string name_;
    std::string path_;
    mutable std::mutex mutex_;
    Ref<MutableDictionary> values_;
    bool dirty_ = false;
};

}  // namespace ns
