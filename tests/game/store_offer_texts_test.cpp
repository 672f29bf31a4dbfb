// What the store's buy window says of a character's upgrade, on the sample
// location: a character at any grade is offered the next one, by that
// grade's title and description, never the grade it stands at nor one
// further on. (The buy window shows the offer's title and description as
// they stand.)
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/level/cls_store.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_writer.h"
#include "level_fixture.h"
#include "store_fixture.h"
#include "razu5/application/swt_application.h"

namespace zvtest {
namespace {

class StoreOfferTextsTest : public LevelTest {
 protected:
  // Every placement and character at the top of its upgrades, no hire
  // open: the one character a case sets lower has the store's offer.
  void NothingElseToBuy() {
    g->loadLocationSettings(0);
    TopEveryUpgrade(g);
    clsLevel::HELPER_COOK_ENABLE = clsLevel::HELPER_HAIR_ENABLE = clsLevel::HELPER_MAKEUP_ENABLE = false;
  }
  static std::string Text(const std::string& key) {
    return swtApplication::mInstance->getStringFromTable(swtString(key.c_str())).get_utf8();
  }
};

TEST_F(StoreOfferTextsTest, ACharactersOfferSaysWhatItsNextGradeIs) {
  struct Character {
    const char* name;
    eSceneItem kind;
    int32_t* level;
    int grades;
    const char* keys;  // the string table's keys, before the grade (from 1)
  };
  const Character characters[] = {
      {"the heroine", SCENE_ITEM_DOROV, &clsSceneDorov::LEVEL, 4, "dorov"},
      {"the writer", SCENE_ITEM_WRITER, &clsSceneWriter::LEVEL, 3, "writer"},
      {"the hungry man", SCENE_ITEM_HUNGRYMAN, &clsSceneHungryman::LEVEL, 3, "hungryman"},
      {"Aunt Dodir", SCENE_ITEM_AUNT_DODIR, &clsSceneAuntDodir::LEVEL, 3, "auntdodir"},
      {"the cleaner", SCENE_ITEM_HELPER_CLEANER, &clsSceneHelperCleaner::LEVEL, 3, "cleaner"},
  };
  g->getPlayer()->setScoreLocationLevel(0, 0, 50000);
  for (const Character& c : characters) {
    for (int at = 0; at + 1 < c.grades; ++at) {
      SCOPED_TRACE(std::string(c.name) + " at grade " + std::to_string(at + 1));
      level.reset();
      NothingElseToBuy();
      *c.level = at;
      g->levelIndex = 2;
      clsStore* store = new clsStore(g, 2);
      level.reset(store);
      store->onStart();
      const clsStore::STOREITEM* found = nullptr;
      for (const clsStore::STOREITEM& item : store->getStoreItems()) {
        if (item.object->getKind() == c.kind) found = &item;
      }
      ASSERT_NE(found, nullptr);
      const clsStore::STOREITEM& offer = *found;
      const std::string next = std::to_string(at + 2);
      const std::string title = Text(std::string(c.keys) + "_title" + next);
      const std::string description = Text(std::string(c.keys) + "_description" + next);
      ASSERT_FALSE(description.empty());
      EXPECT_EQ(offer.title.get_utf8(), title);
      EXPECT_EQ(offer.description.get_utf8(), description);
      // Not the grade it stands at, nor the one after the next.
      for (int other = 1; other <= c.grades; ++other) {
        if (other == at + 2) continue;
        EXPECT_NE(offer.description.get_utf8(), Text(std::string(c.keys) + "_description" + std::to_string(other)))
            << "grade " << other << "'s";
      }
    }
  }
}

}  // namespace
}  // namespace zvtest
