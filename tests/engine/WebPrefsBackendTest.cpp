// The store in the browser's localStorage (engine/platform/web/WebPrefsBackend), through a
// storage that behaves like the Web Storage API and can be made to refuse: entries survive a
// new page, a damaged document is set aside and logged, and a full or blocked storage leaves
// the game running on what it has in memory.
#include "engine/platform/web/WebPrefsBackend.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsJson.h"

using namespace pl;

namespace {

// One origin's localStorage: outlives the pages (backends) that use it.
struct Origin {
    std::map<std::string, std::string> items;
    bool blocked = false;   // every call throws (storage turned off)
    bool full = false;      // setItem throws QuotaExceededError
    int writes = 0;
};

class FakeStorage final : public WebStorage {
public:
    explicit FakeStorage(Origin& o) : o_(o) {}
    std::optional<std::string> GetItem(const std::string& key, std::string& error) override {
        if (o_.blocked) {
            error = "SecurityError: The operation is insecure.";
            return std::nullopt;
        }
        const auto it = o_.items.find(key);
        if (it == o_.items.end()) return std::nullopt;
        return it->second;
    }
    bool SetItem(const std::string& key, const std::string& value, std::string& error) override {
        if (o_.blocked) {
            error = "SecurityError: The operation is insecure.";
            return false;
        }
        if (o_.full) {
            error = "QuotaExceededError: The quota has been exceeded.";
            return false;
        }
        o_.items[key] = value;
        ++o_.writes;
        return true;
    }
    bool HasItem(const std::string& key) override { return !o_.blocked && o_.items.count(key) > 0; }
    bool CopyItem(const std::string& from, const std::string& to, std::string& error) override {
        const auto it = o_.items.find(from);
        if (it == o_.items.end()) {
            error = "Error: nothing to copy";
            return false;
        }
        const std::string text = it->second;
        return SetItem(to, text, error);
    }

private:
    Origin& o_;
};

class WebPrefs : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        listener_ = Log::AddListener([this](LogKind kind, const std::string& text) { lines.push_back({kind, text}); });
    }
    void TearDown() override {
        Prefs::UseMemory();
        Log::RemoveListener(listener_);
        Log::SetEcho(true);
    }
    // A page load: a new backend over the origin's storage.
    void Open() { Prefs::Use(std::make_unique<WebPrefsBackend>(std::make_unique<FakeStorage>(origin))); }
    std::string Last(LogKind kind) const {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->first == kind) return it->second;
        return {};
    }
    int Count(LogKind kind) const {
        int n = 0;
        for (const auto& l : lines) n += l.first == kind;
        return n;
    }

    Origin origin;
    std::vector<std::pair<LogKind, std::string>> lines;

private:
    int listener_ = 0;
};

TEST_F(WebPrefs, EveryChangeIsInLocalStorageAtOnceAndTheNextPageReadsIt) {
    Open();
    Prefs::SetInt("Level", 2);
    Prefs::SetFloat("Score", 12.5f);
    Prefs::SetString("PlayerName", "Zoë");
    // Written through: the document under the key is the whole store after every change.
    PrefsEntries stored;
    std::string fault;
    ASSERT_TRUE(DecodePrefs(origin.items.at(WebPrefsBackend::kKey), stored, fault)) << fault;
    EXPECT_EQ(std::get<std::int32_t>(stored.at("Level")), 2);
    EXPECT_EQ(origin.writes, 3);

    Prefs::UseMemory();  // the tab closes
    Open();
    EXPECT_EQ(Prefs::GetInt("Level"), 2);
    EXPECT_EQ(Prefs::GetFloat("Score"), 12.5f);
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Zoë");
    Prefs::DeleteKey("Level");
    Prefs::UseMemory();
    Open();
    EXPECT_FALSE(Prefs::HasKey("Level"));
    EXPECT_EQ(Count(LogKind::Error) + Count(LogKind::Warning), 0);
}

TEST_F(WebPrefs, ADamagedDocumentIsSetAsideAndTheGameStartsFromDefaults) {
    // A NUL inside: the whole text is read and copied, not the part before it.
    const std::string damaged("{\"version\": 1, \"entries\": {\"Level\": \0{\"i\": 3}}}", 42);
    ASSERT_EQ(damaged.size(), 42u);
    origin.items[WebPrefsBackend::kKey] = damaged;
    Open();
    EXPECT_FALSE(Prefs::HasKey("Level"));
    ASSERT_EQ(Count(LogKind::Error), 1);
    std::string aside;
    for (const auto& [key, value] : origin.items)
        if (key.rfind(std::string(WebPrefsBackend::kKey) + ".damaged-", 0) == 0) aside = key;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(origin.items.at(aside), damaged);
    EXPECT_NE(Last(LogKind::Error).find(aside), std::string::npos) << Last(LogKind::Error);

    // The next change writes a fresh store; the set-aside copy stays.
    Prefs::SetInt("Level", 1);
    EXPECT_EQ(origin.items.at(aside), damaged);
    Prefs::UseMemory();
    Open();
    EXPECT_EQ(Prefs::GetInt("Level"), 1);

    // A second damaged store in the same second gets a name of its own.
    origin.items[WebPrefsBackend::kKey] = "not json";
    Prefs::UseMemory();
    Open();
    int copies = 0;
    for (const auto& [key, value] : origin.items) copies += key.rfind(std::string(WebPrefsBackend::kKey) + ".damaged-", 0) == 0;
    EXPECT_EQ(copies, 2);
}

TEST_F(WebPrefs, ABadEntryCostsOnlyItselfAndALaterVersionsMembersAreKept) {
    const std::string stored =
        R"({"version":1,"entries":{"Level":{"i":5},"Coin":{"i":40},"Score":{"f":"x"}},"later":[1,{"a":"b"}]})";
    origin.items[WebPrefsBackend::kKey] = stored;
    Open();
    EXPECT_EQ(Prefs::GetInt("Level"), 5);
    EXPECT_EQ(Prefs::GetInt("Coin"), 40);
    EXPECT_FALSE(Prefs::HasKey("Score"));
    ASSERT_EQ(Count(LogKind::Error), 1);
    const std::string told = Last(LogKind::Error);
    EXPECT_NE(told.find("part of localStorage \"parkline.prefs\" could not be read: dropped entry \"Score\""),
              std::string::npos) << told;
    std::string aside;
    for (const auto& [key, value] : origin.items)
        if (key.rfind(std::string(WebPrefsBackend::kKey) + ".damaged-", 0) == 0) aside = key;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(origin.items.at(aside), stored);
    EXPECT_NE(told.find(aside), std::string::npos) << told;

    // Written back at once without the bad entry, and with what a later version added.
    PrefsDocument now;
    std::string fault;
    ASSERT_TRUE(DecodePrefs(origin.items.at(WebPrefsBackend::kKey), now, fault)) << fault;
    EXPECT_EQ(now.entries, (PrefsEntries{{"Coin", 40}, {"Level", 5}}));
    EXPECT_TRUE(now.dropped.empty());
    EXPECT_EQ(now.extras, (PrefsExtras{{"later", R"([1,{"a":"b"}])"}}));
    Prefs::SetInt("Level", 6);
    ASSERT_TRUE(DecodePrefs(origin.items.at(WebPrefsBackend::kKey), now, fault)) << fault;
    EXPECT_EQ(now.extras, (PrefsExtras{{"later", R"([1,{"a":"b"}])"}}));
    Prefs::UseMemory();
    Open();
    EXPECT_EQ(Count(LogKind::Error), 1) << "told once";
}

TEST_F(WebPrefs, ADamagedDocumentThatCannotBeSetAsideIsNeverWrittenOver) {
    origin.items[WebPrefsBackend::kKey] = "[1, 2";
    origin.full = true;
    Open();
    EXPECT_EQ(Count(LogKind::Error), 1);
    origin.full = false;  // even with room again: the only copy of the old data is there
    Prefs::SetInt("Level", 3);
    EXPECT_EQ(origin.items.at(WebPrefsBackend::kKey), "[1, 2");
    EXPECT_EQ(Prefs::GetInt("Level"), 3);  // the game goes on from memory
    EXPECT_EQ(Count(LogKind::Error), 2);
}

TEST_F(WebPrefs, AFullStorageKeepsTheEntriesInMemoryUntilASaveGoesThrough) {
    Open();
    Prefs::SetInt("Coin", 5);
    origin.full = true;
    Prefs::SetInt("Coin", 7);
    EXPECT_EQ(Prefs::GetInt("Coin"), 7);
    ASSERT_EQ(Count(LogKind::Error), 1);
    EXPECT_NE(Last(LogKind::Error).find("QuotaExceededError"), std::string::npos) << Last(LogKind::Error);
    EXPECT_FALSE(Prefs::Save());
    origin.full = false;
    EXPECT_TRUE(Prefs::Save());
    Prefs::UseMemory();
    Open();
    EXPECT_EQ(Prefs::GetInt("Coin"), 7);
}

TEST_F(WebPrefs, BlockedStorageStartsFromDefaultsAndPlaysOnInMemory) {
    origin.items[WebPrefsBackend::kKey] = EncodePrefs({{"Level", std::int32_t(9)}});
    origin.blocked = true;
    Open();
    EXPECT_FALSE(Prefs::HasKey("Level"));
    ASSERT_GE(Count(LogKind::Error), 1);
    EXPECT_NE(Last(LogKind::Error).find("SecurityError"), std::string::npos) << Last(LogKind::Error);
    Prefs::SetInt("Level", 2);
    EXPECT_EQ(Prefs::GetInt("Level"), 2);
    // Nothing was set aside or lost: the stored document is as it was.
    origin.blocked = false;
    EXPECT_EQ(origin.items.size(), 1u);
    Prefs::UseMemory();
    Open();
    EXPECT_EQ(Prefs::GetInt("Level"), 9);
}

}  // namespace
