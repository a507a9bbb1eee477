/*
 * Exercises SecureDataManager through its handles: allocation, integers and text, release,
 * integrity checks and the lines traced on misuse. Each test gets a fresh store, and HeadlessTest
 * installs the platform and resets the shared generators before the test body, so traces start
 * empty. Handles count from 1, and 0 is the answer of a full store.
 */
#include "shell/secure_data_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless_platform.h"
#include "shell/system_services.h"
#include "support/headless_test.h"

// Plays the part of a memory editor that changes stored words in place.
struct SecureDataManagerTamper {
  static void SetWord(SecureDataManager& store, int handle, uint32_t word) {
    // Handle 1 lives in slots_[0]. Only the masked word changes and the rest of the slot stays as
    // the last write left it, so the two no longer agree. The handle must be in range, as nothing
    // checks it here.
    store.slots_[static_cast<size_t>(handle - 1)].masked = word;
  }
};

namespace {

class SecureDataManagerTest : public HeadlessTest {
protected:
  // Built before SetUp and destroyed after TearDown, so its constructor and destructor run without
  // the fixture's platform in gPlatform.
  SecureDataManager store;
};

TEST_F(SecureDataManagerTest, AllocatesInOrderUntilFullAndNeverLogs) {
  for (int expected = 1; expected <= SecureDataManager::kSlotCount; ++expected) {
    ASSERT_EQ(store.Allocate(), expected);
  }
  EXPECT_EQ(store.Allocate(), 0);
  EXPECT_TRUE(platform.traces.empty());
}

TEST_F(SecureDataManagerTest, AReleasedSlotIsTakenAgainFirst) {
  for (int i = 0; i < 10; ++i) store.Allocate();
  store.Release(7);
  store.Release(3);
  // With ten handles taken, 3 and 7 are the only gaps; both are filled before the untouched 11.
  EXPECT_EQ(store.Allocate(), 3);
  EXPECT_EQ(store.Allocate(), 7);
  EXPECT_EQ(store.Allocate(), 11);
}

TEST_F(SecureDataManagerTest, ValuesComeBackAsWritten) {
  const int handle = store.Allocate();
  for (int32_t value : {-5, 0, 1, INT32_MIN, INT32_MAX, 4095}) {
    store.SetInt(handle, value);
    EXPECT_EQ(store.GetInt(handle), value);
    EXPECT_TRUE(store.CheckIntegrity(handle));
  }
  EXPECT_TRUE(platform.traces.empty());
}

TEST_F(SecureDataManagerTest, EqualValuesLeaveDifferentStoredWordsAndNeverThePlainValue) {
  const int handle = store.Allocate();
  uint32_t previous = 0;
  for (int i = 0; i < 50; ++i) {
    store.SetInt(handle, 1234);
    const uint32_t word = store.StoredWord(handle);
    EXPECT_NE(word, 1234u);
    // The first write has no earlier word to differ from; previous is still its initial 0.
    if (i > 0) {
      EXPECT_NE(word, previous) << "write " << i;
    }
    previous = word;
  }
}

TEST_F(SecureDataManagerTest, FaultsTraceTheirLineAndDoNothing) {
  const int released = store.Allocate();
  const int text = store.Allocate();
  // Handle 1 is given back and handle 2 holds text, which fixes the numbers in the expected lines
  // below.
  store.Release(released);
  store.SetText(text, "name");
  struct Case {
    int handle;
    const char* line;
  };
  const Case cases[] = {
      {0, "SecureDataManager - Invalid SD Handle (0)"},        {256, "SecureDataManager - Invalid SD Handle (256)"},
      {-1, "SecureDataManager - Invalid SD Handle (-1)"},      {released, "SecureDataManager - ZERO Key (1)"},
      {text, "SecureDataManager - Writing INT to String (2)"},
  };
  for (const Case& c : cases) {
    platform.traces.clear();
    store.SetInt(c.handle, 99);
    EXPECT_EQ(store.GetInt(c.handle), 0) << c.line;
    // SetInt and GetInt each trace one line, and the same one: even the read of the text handle
    // reports a write of INT to String.
    ASSERT_EQ(platform.traces.size(), 2u) << c.line;
    EXPECT_EQ(platform.traces[0], c.line);
    EXPECT_EQ(platform.traces[1], c.line);
  }
  char out[16];
  EXPECT_EQ(store.GetText(text, out, sizeof(out)), 4u);
  EXPECT_STREQ(out, "name");
}

TEST_F(SecureDataManagerTest, ReleaseChecksOnlyTheHandleRange) {
  store.Release(300);
  ASSERT_EQ(platform.traces.size(), 1u);
  EXPECT_EQ(platform.traces[0], "SecureDataManager - Invalid SD Handle (300)");
  store.Release(5);  // never allocated: nothing to say
  EXPECT_EQ(platform.traces.size(), 1u);
}

TEST_F(SecureDataManagerTest, IntegrityTestSeesAChangedStoredWord) {
  const int handle = store.Allocate();
  store.SetInt(handle, 200);
  ASSERT_TRUE(store.CheckIntegrity(handle));
  // XOR with 0x80 flips exactly one bit, so the word is sure to change whatever the mask is. The
  // SetInt further down makes the slot consistent again.
  SecureDataManagerTamper::SetWord(store, handle, store.StoredWord(handle) ^ 0x80u);
  EXPECT_FALSE(store.CheckIntegrity(handle));
  store.SetInt(handle, 200);
  EXPECT_TRUE(store.CheckIntegrity(handle));
}

TEST_F(SecureDataManagerTest, TextIsCutToTheBufferAndReleasedWithEverything) {
  const int handle = store.Allocate();
  store.SetText(handle, "a longer secret");
  EXPECT_TRUE(store.CheckIntegrity(handle));
  char small[5];
  // Five bytes hold four characters and the terminator, so the text comes back as "a lo", and the
  // returned 4 leaves the terminator out.
  EXPECT_EQ(store.GetText(handle, small, sizeof(small)), 4u);
  EXPECT_STREQ(small, "a lo");
  store.ReleaseAll();
  platform.traces.clear();
  // The old handle must also empty the buffer, which still holds "a lo" from the read above.
  EXPECT_EQ(store.GetText(handle, small, sizeof(small)), 0u);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(store.Allocate(), 1);
}

TEST_F(SecureDataManagerTest, KeysComeFromTheSharedGenerator) {
  const uint32_t before = GetSeed();
  store.Allocate();
  EXPECT_NE(GetSeed(), before);
}

}  // namespace
