/*
 * Keeps a preference table in memory and mirrors it to one property-list file. The constructor
 * loads the file through HomeFolder and the property-list reader and keeps only a deep immutable
 * copy. Every change goes through frozenCopy, updates values_ under mutex_ and is written at once
 * by writeLocked, which serializes the whole table, checks its size and writes the file. dirty_
 * marks changes not yet on disk, so synchronize knows whether to write. The standard store is
 * created lazily and shared behind its own mutex.
 */
#include "platform/ns/UserDefaults.h"

#include <cerrno>

#include "platform/ns/Bundle.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/FileErrors.h"
#include "platform/ns/Date.h"
#include "platform/ns/HomeFolder.h"
#include "platform/ns/Log.h"
#include "platform/ns/Number.h"
#include "platform/ns/Paths.h"
#include "platform/ns/PropertyList.h"
#include "platform/ns/String.h"
#include "platform/ns/Text.h"

namespace ns {

namespace {

// Deeper values are refused rather than risking the stack when they are copied or written.
constexpr int kMaxDepth = 512;

// An immutable deep copy of a property-list value, or empty when it is not one.
Id frozenCopy(const Id& value, int depth) {
    // Any value that is not a property list, at any depth, makes the whole copy empty, so callers
    // get all or nothing.
    if (!value || depth > kMaxDepth) return {};
    // Strings, numbers and dates are shared as they are; data gets a new Data made from its bytes.
    if (cast<String>(value) || cast<Number>(value) || cast<Date>(value)) return value;
    if (auto data = cast<Data>(value)) return make<Data>(data->bytes());
    if (auto array = cast<Array>(value)) {
        std::vector<Id> items;
        items.reserve(array->count());
        for (const auto& item : *array) {
            Id copy = frozenCopy(item, depth + 1);
            if (!copy) return {};
            items.push_back(std::move(copy));
        }
        return make<Array>(std::move(items));
    }
    if (auto dictionary = cast<Dictionary>(value)) {
        std::vector<Dictionary::Entry> entries;
        entries.reserve(dictionary->count());
        for (const auto& [key, item] : *dictionary) {
            Id copy = frozenCopy(item, depth + 1);
            // Keys must be Strings, as a property-list dictionary needs.
            if (!cast<String>(key) || !copy) return {};
            entries.emplace_back(key, std::move(copy));
        }
        return make<Dictionary>(std::move(entries));
    }
    return {};
}

struct Standard {
    std::mutex mutex;
    Ref<UserDefaults> store;
};

Standard& standard() {
    static Standard* const instance = new Standard;  // lives as long as the process
    return *instance;
}

}  // namespace

UserDefaults::UserDefaults(std::string home, std::string folder, std::string name)
    : home_(std::move(home)),
      folder_(std::move(folder)),
      name_(std::move(name)),
      path_(home_ + "/" + folder_ + "/" + name_),
      values_(make<MutableDictionary>()) {
    load();
}

void UserDefaults::load() {
    // No folder is a fresh start, as no file is.
    const auto folder = HomeFolder::open(home_, folder_, HomeFolder::Missing::Fail);
    if (!folder.isOpen()) return;
    Ref<Error> error;
    // The read is limited to kStateFileSizeLimit, the same limit that writeLocked enforces.
    auto data = dataWithContentsOfFileIn(folder.fd(), name_, path_, &error, kStateFileSizeLimit);
    if (!data) {
        // One refused (too large, not a regular file, a link) is set aside.
        if (error->code() != FileReadNoSuchFileError) {
            moveAsideCorruptFileIn(folder.fd(), name_, path_, error->localizedDescription());
        }
        return;
    }
    Id table = PropertyListSerialization::propertyListWithData(*data, 0, &error);
    // frozenCopy gives nothing for an empty table or one holding non-property-list values, and
    // then no Dictionary results, so one check covers these cases along with a root that is not a
    // dictionary.
    auto dictionary = cast<Dictionary>(frozenCopy(table, 0));
    if (!dictionary) {
        moveAsideCorruptFileIn(folder.fd(), name_, path_,
                               error ? error->localizedDescription() : "the file does not hold a dictionary");
        return;
    }
    values_->addEntriesFromDictionary(*dictionary);
}

Ref<UserDefaults> UserDefaults::standardUserDefaults() {
    auto& shared = standard();
    std::lock_guard lock(shared.mutex);
    // Created on first use under the mutex, so concurrent first calls share one store and load the
    // file once.
    if (!shared.store) {
        shared.store = make<UserDefaults>(HomeDirectory(), "Library/Preferences",
                                          Bundle::mainBundle()->bundleIdentifier() + ".plist");
    }
    return shared.store;
}

void UserDefaults::resetStandardUserDefaults() {
    // Declared before the lock so it is destroyed after the unlock: the old store is released
    // outside the standard mutex.
    Ref<UserDefaults> previous;
    std::lock_guard lock(standard().mutex);
    previous = std::move(standard().store);
}

Id UserDefaults::objectForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_->objectForKey(key);
}

bool UserDefaults::setObject(const Id& value, std::string_view key) {
    if (!value) {
        removeObjectForKey(key);
        return true;
    }
    // The copy is made before mutex_ is taken, so deep values are walked without holding the lock.
    Id copy = frozenCopy(value, 0);
    if (!copy) {
        log::error("User defaults refused a value for \"{}\": a {} is not a property list", key, value->className());
        return false;
    }
    std::lock_guard lock(mutex_);
    Id previous = values_->objectForKey(key);
    const bool wasDirty = dirty_;
    values_->setObject(std::move(copy), key);
    dirty_ = true;
    // Done and Failed both keep the change; after Failed, dirty_ stays true and synchronize
    // retries.
    if (writeLocked() != Write::Refused) return true;
    // A table the file would refuse is never kept: were the change kept, every later write would
    // carry it and be refused as well.
    if (previous) {
        values_->setObject(std::move(previous), key);
    } else {
        values_->removeObjectForKey(key);
    }
    dirty_ = wasDirty;
    return false;
}

void UserDefaults::removeObjectForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    // Removing a missing key neither marks the store dirty nor writes.
    if (!values_->objectForKey(key)) return;
    values_->removeObjectForKey(key);
    dirty_ = true;
    writeLocked();
}

void UserDefaults::setBool(bool value, std::string_view key) {
    // The typed setters drop setObject's result; a refusal is only logged.
    setObject(Number::withBool(value), key);
}

void UserDefaults::setInteger(std::int64_t value, std::string_view key) {
    setObject(Number::withInt(value), key);
}

void UserDefaults::setDouble(double value, std::string_view key) {
    setObject(Number::withDouble(value), key);
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    Id value = objectForKey(key);
    if (auto text = cast<String>(value)) return text->str();
    if (auto number = cast<Number>(value)) return number->stringValue();
    return std::nullopt;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    Id value = objectForKey(key);
    if (auto number = cast<Number>(value)) return number->integerValue();
    // A String goes through the Text.h prefix reader, so "42abc" gives 42 and "abc" gives 0.
    if (auto text = cast<String>(value)) return integerValue(text->str());
    return 0;
}

double UserDefaults::doubleForKey(std::string_view key) const {
    Id value = objectForKey(key);
    if (auto number = cast<Number>(value)) return number->doubleValue();
    if (auto text = cast<String>(value)) return doubleValue(text->str());
    return 0;
}

bool UserDefaults::boolForKey(std::string_view key) const {
    Id value = objectForKey(key);
    if (auto number = cast<Number>(value)) return number->boolValue();
    if (auto text = cast<String>(value)) return boolValue(text->str());
    return false;
}

Ref<Array> UserDefaults::arrayForKey(std::string_view key) const {
    return cast<Array>(objectForKey(key));
}

Ref<Dictionary> UserDefaults::dictionaryForKey(std::string_view key) const {
    return cast<Dictionary>(objectForKey(key));
}

Ref<Data> UserDefaults::dataForKey(std::string_view key) const {
    return cast<Data>(objectForKey(key));
}

Ref<Dictionary> UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    return values_->copy();
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    // With nothing pending there is nothing to write, and the answer is success.
    return !dirty_ || writeLocked() == Write::Done;
}

// Callers hold mutex_; the whole table is written each time, not just the change.
UserDefaults::Write UserDefaults::writeLocked() {
    Ref<Error> error;
    auto data = PropertyListSerialization::dataWithPropertyList(values_, &error);
    // Refused covers both a table the serializer rejects and one larger than the limit; neither
    // touches the file.
    if (!data || data->length() > kStateFileSizeLimit) {
        log::error("User defaults refused a change: {}",
                   data ? std::to_string(data->length()) + " bytes are more than the file may hold"
                        : error->localizedDescription());
        return Write::Refused;
    }
    // Unlike load, the folder is created when missing.
    const auto folder = HomeFolder::open(home_, folder_, HomeFolder::Missing::Make);
    if (!folder.isOpen()) {
        error = fileError(false, "open the folder", folder.path(), errno);
    } else if (writeStateFileIn(folder.fd(), name_, path_, *data, kStateFileSizeLimit, &error)) {
        // dirty_ is cleared only after a successful write, so failures keep changes pending.
        dirty_ = false;
        return Write::Done;
    }
    log::error("User defaults could not be written to {}: {}", path_, error->localizedDescription());
    return Write::Failed;
}

}  // namespace ns
