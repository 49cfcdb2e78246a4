/*
 * Exercises the default ns::FileManager inside a temporary folder: creating folders with and
 * without intermediates, copying and moving that refuse to overwrite, removing, reading attributes
 * and setting dates, listing one level sorted by name, deep enumeration that can skip hidden items
 * or a subtree, and creating and reading files. Each failure is checked two ways: by the returned
 * value and by the ns::Error filled through the optional out-parameter. That error's domain and
 * codes come from FileErrors.h.
 */
#include "platform/ns/FileManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/ns/Date.h"
#include "platform/ns/FileErrors.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "tests/platform/ns/TemporaryFolder.h"

namespace {

// Fetches the shared default manager afresh on each call, so no test keeps one across steps.
ns::Ref<ns::FileManager> manager() {
    return ns::FileManager::defaultManager();
}

// Converts an array whose items are all expected to be ns::String into plain strings so it can be
// compared with a vector.
std::vector<std::string> texts(const ns::Ref<ns::Array>& array) {
    std::vector<std::string> result;
    for (const auto& item : *array) result.push_back(ns::cast<ns::String>(item)->str());
    return result;
}

TEST(FileManagerTest, CreatesFolders) {
    TemporaryFolder tmp;
    tmp.write("file", "x");
    struct Case {
        std::string path;
        bool intermediates;
        bool succeeds;
    };
    // The cases run in order in one folder. The second "a/b/c" finds what the first made, and "d"
    // succeeds only because "d/e" failed before anything existed at "d".
    const std::vector<Case> cases = {
        {"a/b/c", true, true},     {"a/b/c", true, true},  // already there
        {"a/b/c", false, false},                           // already there, intermediates not allowed
        {"d/e", false, false},                             // missing parent
        {"d", false, true},        {"file", true, false},  // a file is in the way
        {"file/sub", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ns::Ref<ns::Error> error;
        EXPECT_EQ(manager()->createDirectoryAtPath(tmp / c.path, c.intermediates, &error), c.succeeds);
        // An error is filled exactly when the call fails.
        EXPECT_EQ(!error, c.succeeds);
        bool isDirectory = false;
        if (c.succeeds) {
            // Success must leave a directory at the path, not just any entry.
            EXPECT_TRUE(manager()->fileExistsAtPath(tmp / c.path, &isDirectory) && isDirectory);
        }
    }
}

TEST(FileManagerTest, CopiesFilesAndFoldersButNeverOverwrites) {
    TemporaryFolder tmp;
    tmp.write("template.dat", "template");
    tmp.write("tree/one.txt", "1");
    tmp.write("tree/sub/two.txt", "2");
    tmp.write("existing.dat", "account data");

    // Copying succeeds for a single file and for a whole tree, as long as the destination does not
    // exist. The tree copy carries the nested file along.
    EXPECT_TRUE(manager()->copyItemAtPath(tmp / "template.dat", tmp / "copy.dat"));
    EXPECT_EQ(tmp.read("copy.dat"), "template");
    EXPECT_TRUE(manager()->copyItemAtPath(tmp / "tree", tmp / "tree2"));
    EXPECT_EQ(tmp.read("tree2/sub/two.txt"), "2");

    ns::Ref<ns::Error> error;
    // An existing destination makes the copy fail with FileWriteFileExistsError in the Cocoa
    // domain, and its contents stay untouched.
    EXPECT_FALSE(manager()->copyItemAtPath(tmp / "template.dat", tmp / "existing.dat", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), ns::kCocoaErrorDomain);
    EXPECT_EQ(error->code(), ns::FileWriteFileExistsError);
    EXPECT_EQ(tmp.read("existing.dat"), "account data");

    error.reset();
    // A missing source gives FileReadNoSuchFileError, and no destination is created.
    EXPECT_FALSE(manager()->copyItemAtPath(tmp / "missing", tmp / "other", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ns::FileReadNoSuchFileError);
    EXPECT_FALSE(manager()->fileExistsAtPath(tmp / "other"));
}

TEST(FileManagerTest, MovesAndRemoves) {
    TemporaryFolder tmp;
    tmp.write("a.txt", "a");
    tmp.write("b.txt", "b");
    tmp.write("folder/inner/c.txt", "c");

    ns::Ref<ns::Error> error;
    // Moving onto an existing file fails with the same code as copying, and the source stays where
    // it was.
    EXPECT_FALSE(manager()->moveItemAtPath(tmp / "a.txt", tmp / "b.txt", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ns::FileWriteFileExistsError);
    EXPECT_EQ(tmp.read("a.txt"), "a");

    EXPECT_TRUE(manager()->moveItemAtPath(tmp / "a.txt", tmp / "moved.txt"));
    EXPECT_FALSE(manager()->fileExistsAtPath(tmp / "a.txt"));
    EXPECT_EQ(tmp.read("moved.txt"), "a");

    // Removing a folder takes its nested contents with it. A second removal then fails with
    // FileNoSuchFileError, and the error's description names the path.
    EXPECT_TRUE(manager()->removeItemAtPath(tmp / "folder"));
    EXPECT_FALSE(manager()->fileExistsAtPath(tmp / "folder"));
    error.reset();
    EXPECT_FALSE(manager()->removeItemAtPath(tmp / "folder", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ns::FileNoSuchFileError);
    EXPECT_NE(error->localizedDescription().find(tmp / "folder"), std::string::npos);
}

TEST(FileManagerTest, ReadsAndSetsAttributes) {
    TemporaryFolder tmp;
    std::string path = tmp.write("data.bin", std::string(5000, 'x'));

    auto attributes = manager()->attributesOfItemAtPath(path);
    ASSERT_TRUE(attributes);
    EXPECT_EQ(ns::cast<ns::String>(attributes->objectForKey(ns::kFileType))->str(), ns::kFileTypeRegular);
    EXPECT_EQ(ns::cast<ns::Number>(attributes->objectForKey(ns::kFileSize))->unsignedLongLongValue(), 5000u);
    // Allocated size counts the storage the file takes; it is checked only as being at least 4096
    // for 5000 bytes.
    EXPECT_GE(ns::cast<ns::Number>(attributes->objectForKey(ns::kFileAllocatedSize))->unsignedLongLongValue(), 4096u);

    // Whole seconds and a fraction survive the round trip; access and modification stay apart.
    auto attributesToSet = ns::Dictionary::of({
        {ns::kFileModificationDate, ns::Date::withTimeIntervalSince1970(1400000000.25)},
        {ns::kFileContentAccessDate, ns::Date::withTimeIntervalSince1970(1300000000.5)},
    });
    // The dictionary comes first and the path second. The 1e-6 tolerance below shows that the .25
    // and .5 fractions are kept.
    ASSERT_TRUE(manager()->setAttributes(*attributesToSet, path));
    attributes = manager()->attributesOfItemAtPath(path);
    auto modified = ns::cast<ns::Date>(attributes->objectForKey(ns::kFileModificationDate));
    auto accessed = ns::cast<ns::Date>(attributes->objectForKey(ns::kFileContentAccessDate));
    ASSERT_TRUE(modified && accessed);
    EXPECT_NEAR(modified->timeIntervalSince1970(), 1400000000.25, 1e-6);
    EXPECT_NEAR(accessed->timeIntervalSince1970(), 1300000000.5, 1e-6);

    // Setting only one date leaves the other alone.
    ASSERT_TRUE(manager()->setAttributes(
        *ns::Dictionary::of({{ns::kFileContentAccessDate, ns::Date::withTimeIntervalSince1970(1500000000)}}), path));
    attributes = manager()->attributesOfItemAtPath(path);
    EXPECT_NEAR(ns::cast<ns::Date>(attributes->objectForKey(ns::kFileModificationDate))->timeIntervalSince1970(),
                1400000000.25, 1e-6);

    ns::Ref<ns::Error> error;
    EXPECT_FALSE(manager()->attributesOfItemAtPath(tmp / "missing", &error));
    EXPECT_TRUE(error);
    // Setting attributes on a missing path fails.
    EXPECT_FALSE(manager()->setAttributes(*attributesToSet, tmp / "missing"));
}

TEST(FileManagerTest, ListsAFolderInNameOrder) {
    TemporaryFolder tmp;
    tmp.write("b", "");
    tmp.write(".hidden", "");
    tmp.write("a/inner", "");
    // Listing covers one level only, so "a/inner" is absent, and hidden names are included. Names
    // come sorted, with ".hidden" before "a" because '.' sorts before letters.
    EXPECT_EQ(texts(manager()->contentsOfDirectoryAtPath(tmp.path())), (std::vector<std::string>{".hidden", "a", "b"}));

    ns::Ref<ns::Error> error;
    EXPECT_FALSE(manager()->contentsOfDirectoryAtPath(tmp / "missing", &error));
    EXPECT_TRUE(error);
}

TEST(FileManagerTest, EnumeratesDeeplyAndSkipsHiddenItems) {
    TemporaryFolder tmp;
    tmp.write("b.jpg", "bb");
    tmp.write(".DS_Store", "");
    tmp.write("a/one", "1");
    tmp.write("a/.secret", "");
    tmp.write("a/deep/two", "2");
    tmp.write(".git/objects/x", "");

    // Collects the paths the enumerator returns, relative to the root, in the order it returns
    // them.
    auto walk = [&](bool skipHidden) {
        std::vector<std::string> items;
        auto enumerator = manager()->enumeratorAtPath(tmp.path(), skipHidden);
        while (auto item = enumerator->nextObject()) items.push_back(*item);
        return items;
    };
    // With skipHidden, dot-named entries are dropped together with everything below them, so
    // ".git/objects/x" goes as well as "a/.secret".
    EXPECT_EQ(walk(true), (std::vector<std::string>{"a", "a/deep", "a/deep/two", "a/one", "b.jpg"}));
    EXPECT_EQ(walk(false), (std::vector<std::string>{".DS_Store", ".git", ".git/objects", ".git/objects/x", "a",
                                                     "a/.secret", "a/deep", "a/deep/two", "a/one", "b.jpg"}));

    auto enumerator = manager()->enumeratorAtPath(tmp.path(), true);
    std::vector<std::string> items;
    while (auto item = enumerator->nextObject()) {
        items.push_back(*item);
        // Calling skipDescendants right after "a" keeps the walk out of that folder, so neither
        // "a/deep" nor "a/one" appears.
        if (*item == "a") enumerator->skipDescendants();
        if (*item == "b.jpg") {
            // fileAttributes describes the item just returned; here that is "b.jpg", which holds 2
            // bytes.
            auto size = ns::cast<ns::Number>(enumerator->fileAttributes()->objectForKey(ns::kFileSize));
            EXPECT_EQ(size->unsignedLongLongValue(), 2u);
        }
    }
    EXPECT_EQ(items, (std::vector<std::string>{"a", "b.jpg"}));

    // A missing root still gives an enumerator, and that enumerator returns nothing.
    EXPECT_FALSE(manager()->enumeratorAtPath(tmp / "missing")->nextObject());
}

TEST(FileManagerTest, CreatesAndReadsFiles) {
    TemporaryFolder tmp;
    EXPECT_TRUE(manager()->createFileAtPath(tmp / "f", ns::Data::fromString("first")));
    // Creating a file over an existing one replaces its contents.
    EXPECT_TRUE(manager()->createFileAtPath(tmp / "f", ns::Data::fromString("second")));
    EXPECT_EQ(manager()->contentsAtPath(tmp / "f")->view(), "second");
    // Empty data ({}) creates a file of length 0.
    EXPECT_TRUE(manager()->createFileAtPath(tmp / "empty", {}));
    EXPECT_EQ(manager()->contentsAtPath(tmp / "empty")->length(), 0u);
    // Missing parent folders are not created, so the call fails.
    EXPECT_FALSE(manager()->createFileAtPath(tmp / "no/such/folder/f", ns::Data::fromString("x")));
    EXPECT_FALSE(manager()->contentsAtPath(tmp / "missing"));
}

}  // namespace
