// Every picture and animation the game's code and screen scripts open by a
// fixed name is in the built sample bundle, so that a missing one fails
// here rather than in a player's run: the layered animations the code opens
// with the animations it plays on them, the catalogue's pictures it names,
// every ".anibin" file named in the game's sources, and every picture the
// bundle's screen scripts show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_data_fixture.h"
#include "razu5/anim/swt_animation_data.h"
#include "razu5/data/swt_asset_manager.h"
#include "zv/string_table.h"

namespace {

// One row of the table below: a file and the names looked up in it. Both are plain pointers to
// string literals, so a row owns nothing and stays valid for the whole run. The file string is
// also what the source scan compares against, so it has to be written exactly as the game's code
// writes it.
struct FixedAnimation {
  const char* file;
  // Names are matched whole, so case and spaces count. An empty list asks for no particular name,
  // but the file must still hold at least one animation.
  std::vector<const char*> animations;
};

// The layered animations the game's code opens by name, and the animations
// it plays on each (an empty list: the file's first, which it plays as is).
const FixedAnimation kCodeAnimations[] = {
    {"animfx/bonus_store/bonus_store.anibin", {"pigeon"}},
    {"animfx/climaxobject/rure_climaxobject.anibin", {"Animation_1"}},
    {"animfx/climaxscene/rure_climaxscene.anibin", {"filming_intro", "filming_loop", "filming_end"}},
    {"animfx/endlevel_win_fx/rure_endlevel_fx.anibin", {"public"}},
    {"animfx/film/film.anibin", {}},
    {"animfx/hair/hair.anibin", {}},
    {"animfx/makeup/makeup.anibin", {}},
    {"animfx/wardrobe/rure_wardrobe.anibin", {}},
    {"animfx/heartbonus/rure_heartbonus.anibin", {"Animation_1"}},
    {"animfx/judges/rure_judges.anibin", {"vote", "chair", "kitty", "alien"}},
    {"animfx/juicedispenser_fx/juicedispenser_fx.anibin", {"barrel01", "barrel02", "barrel03"}},
    {"animfx/lose_scene_fx/lose_scene_fx.anibin", {"lose_scene", "finish_scene"}},
    {"animfx/mainmenu/vyr_mainmenu.anibin", {"mainmenu_bird"}},
    {"animfx/metagoal_banners/rure_metagoal_banners.anibin",
     {"banner01", "banner02", "banner03", "banner04", "banner05", "over_banner01", "over_banner05"}},
    {"animfx/metamap_star/rure_metamapstar.anibin",
     {"selected_star", "select_star", "appear_star_normal", "appear_star_expert"}},
    {"animfx/minigame_alert_fx/minigame_alert_fx.anibin", {"alert_01", "alert_02"}},
    {"animfx/newtrophy_fx/newtrophy_fx.anibin", {"trophy_dessapear"}},
    {"animfx/scorecard/rure_intro_judge.anibin", {"judgespanel_appear", "judgespanel_desappear"}},
    {"animfx/scorecard/rure_scorecardlevel.anibin",
     {"screen", "screen_loose", "screen_bonus", "screen_loose_bonus", "charger", "goal_star", "expert_star"}},
    {"animfx/scorecard/rure_scorecardlevel_tv.anibin", {"screen_tv"}},
    {"animfx/screens_dorov/rure_screens_dorov.anibin",
     {"climax_dorov", "climax_dorov_balloon", "climax_zozori", "climax_zozori_balloon"}},
    {"animfx/screens_dorov/rure_screens_dorov_score.anibin", {"scorewin", "scorelose"}},
    {"animfx/slate_big/slate_big.anibin", {"Animation_1", "Animation_2"}},
    {"animfx/slateicon_fx/vyr_slateicon_fx.anibin", {"slateicon_stand"}},
    {"animfx/star_actor/rure_star_actor.anibin", {"star_chair_actors"}},
    {"animfx/star_minigame_fx/star_minigame_fx.anibin", {"right", "wrong"}},
    {"animfx/startactor_fx/staractor_fx.anibin", {}},
    {"animfx/stationdestroyed/stationdestroyed.anibin", {}},
    {"animfx/timebonuslevel_fx/timebonuslevel_fx.anibin", {"time_charge"}},
    {"animfx/timer_zozori/timer_zozori.anibin", {}},
    {"animfx/upgradestar_fx/rure_upgradestar.anibin", {"Animation_1"}},
    {"endgame/vyr_endgame.anibin",
     {"veryhappy_left", "veryhappy_right", "happy_left", "happy_right", "angry_left", "angry_right"}},
    {"gpx/characters/actors/rure_female_animations.anibin",
     {"stand_appearance", "stand_front_idle", "stand_front_happy", "stand_front_angry", "stand_front_veryangry",
      "stand_front_hello", "stand_front_reading", "stand_front_drinking", "stand_front_eating",
      "stand_front_autograph", "stand_front_leave", "stand_front_leaveangry", "stand_front_acting",
      "stand_front_acting_angry", "stand_front_acting_fear", "stand_front_acting_happy", "stand_front_acting_inlove",
      "stand_front_acting_negativity", "stand_front_acting_positivity", "stand_front_acting_sad", "sit_front_idle",
      "sit_front_happy", "sit_front_angry", "sit_front_veryangry", "sit_front_hello", "sit_front_reading",
      "sit_front_drinking", "sit_front_eating", "sit_front_autograph", "sit_side_idle", "sit_side_happy",
      "sit_side_angry", "sit_side_veryangry", "sit_side_hello", "sit_side_reading", "sit_side_drinking",
      "sit_side_eating", "sit_side_autograph", "wardrobe"}},
    {"gpx/characters/actors/rure_male_animations.anibin", {"stand_front_idle", "sit_front_idle", "wardrobe"}},
    {"gpx/characters/dorov/rure_dorov_animations.anibin", {"cleanup"}},
    {"gpx/hud/dialog_bubble/rure_dialog.anibin", {"dialogue01", "dialogue02", "dialogue03", "dialogue04"}},
    {"gpx/hud/hearts/rure_hearts.anibin",
     {"hearts_0", "hearts_1", "hearts_2", "hearts_3", "hearts_4", "hearts_5", "hearts_6", "hearts_7", "hearts_8",
      "hearts_9", "hearts_10"}},
    {"loader/rure_loader.anibin", {}},
    // The floor's characters of the sample's game data, with what their code
    // plays on them.
    {"gpx/characters/auntdodir/rure_auntdodir_floor.anibin",
     {"stand", "very_angry", "very very angry", "alert_promps", "alert_promps_light", "directing", "shutdown"}},
    {"gpx/characters/writer/rure_writer_desk.anibin", {"stand_1", "writing", "typing"}},
    {"gpx/characters/critic/rure_critic_visit.anibin", {"appear", "idle", "stand", "writing", "eating", "disappear"}},
    {"gpx/characters/fan/rure_fan_visit.anibin", {"appear", "idle", "stand", "waiting", "recive", "disappear"}},
    {"gpx/characters/helpers/rure_helper_cook_floor.anibin",
     {"stand", "stand_item", "cooking", "walk_side", "walk_back", "walk_front"}},
    {"gpx/characters/helpers/rure_helper_hair_floor.anibin", {"stand", "appear", "disappear", "cut"}},
    {"gpx/characters/helpers/rure_helper_makeup_floor.anibin", {"stand", "appear", "disappear", "work"}},
    {"gpx/characters/helpers/rure_helper_cleaner_floor.anibin", {"stand", "appear", "disappear", "cleaning"}},
    {"gpx/characters/hungryman/rure_hungryman.anibin", {"stand", "idle", "sleep", "eating", "filming", "fixing"}},
};

// The catalogue's pictures and animated textures the code names.
const char* const kCodePictures[] = {
    "store_black_background", "upgrade_tag_n", "upgrade_tag_d", "upgrade_tag_h", "upgrade_tag_off",
    "rure_cursor_arrow", "rure_cursor_open", "rure_cursor_click", "rure_cursor_grab", "minigame_preview",
    "minigame_icon_hairdye", "minigame_icon_makeup", "minigame_icon_makeup_base", "minigame_icon_lipstick",
    "minigame_icon_lipstick_base", "metamap_button_active", "metamap_button_done", "metamap_button_done_expert",
    "metamap_button_disabled", "judge_grandmma_intro", "judge_lady_intro", "judge_rockman_intro",
    "judge_pregnant_intro", "judge_rocker_intro", "actor_bonus_stars", "actor_silhouette", "checknumbers", "check1",
    "check2", "chair_combo_counter", "chair_combo_counter_mask", "wardrobe_combo_number", "wardrobe_hanger",
    "rure_button_casting_hover", "rure_button_casting_lock", "rure_screen_casting_single_glow",
    "rure_screen_casting_double_glow", "rure_screen_casting_single_blocked", "rure_screen_casting_double_blocked",
    "rure_button_climax_gift_none", "arrow_big_left_n_anim", "arrow_big_right_n_anim", "hud_base_bonuslevel",
    "set_hospital_rating", "tutorial_panel", "tutorial_pointer", "medium_n", "medium_d", "medium_h", "medium_i",
};

// Pictures the screen scripts put together from a name and a number.
const char* const kComposedScriptPictures[] = {
    "help_picture_1",           "help_picture_2",           "help_picture_3",           "metamap_judge_yes",
    "metamap_judge_no",         "minigame_icon_male_hair_id0", "minigame_icon_male_hair_id4", "minigame_icon_beard_id0",
    "minigame_icon_beard_id4",  "metagame_banner_location1", "metagame_banner_location5",
};

// Points the base fixture at the built sample bundle and loads its catalogue. googletest builds a
// new fixture object for each test, so no test sees a catalogue another one has used.
class BundleAssetsTest : public zvtest::GameDataFixture {
 protected:
  void SetUp() override {
    // Assigned ahead of the base SetUp, which then runs with the bundle's directory already in
    // place. Set afterwards, the value would come too late for anything that setup does with it.
    bundle = ZV_BUNDLE_DIR;
    GameDataFixture::SetUp();
    // A fatal check: it leaves SetUp at once, and googletest then skips the test body. Without it
    // a missing catalogue would show up as one failure for each picture instead of a single clear
    // one.
    ASSERT_TRUE(catalogue.loadXml("assets.xml", false));
    catalogue.loadAssetForGame("Spindrell", false);
    catalogue.assignAssetForGame("Spindrell");
  }

  // Opens the file and returns the names of its animations. A set drops repeats, so counting a
  // name in it gives 0 or 1. A file that yields no animations gives an empty set, which the caller
  // reports as a failure.
  std::set<std::string> Animations(const std::string& file) {
    const swtAnimationData data(file.c_str());
    std::set<std::string> names;
    // Each name is copied into a std::string, because the data object that holds the animations is
    // destroyed when this function returns.
    for (const swtAnimationData::ANIMATION* a : data.animations()) names.insert(a->name.get_utf8());
    return names;
  }

  swtAssetManager catalogue;
};

// Uses EXPECT rather than ASSERT throughout, so that one bad row does not hide the others: a
// single run lists every missing file and animation.
TEST_F(BundleAssetsTest, EveryAnimationTheCodeOpensHasWhatItPlays) {
  for (const FixedAnimation& fixed : kCodeAnimations) {
    // A new capture for each row, started before the file is opened, so that the text printed with
    // a failure is what was logged for this file and not for an earlier one.
    zvtest::DebugCapture capture;
    const std::set<std::string> names = Animations(fixed.file);
    // An empty set means nothing usable came out of the file, and the captured log is added to say
    // why. For rows with an empty list this is the only check.
    EXPECT_FALSE(names.empty()) << fixed.file << ": " << capture.Text();
    for (const char* animation : fixed.animations) EXPECT_EQ(names.count(animation), 1u) << fixed.file << ": " << animation;
  }
}

TEST_F(BundleAssetsTest, EveryPictureTheCodeNamesIsInTheCatalogue) {
  for (const char* picture : kCodePictures) EXPECT_TRUE(catalogue.exists(picture)) << picture;
}

// Every ".anibin" the game's sources name is one the table above checks,
// so that a file the code comes to open is checked too.
TEST_F(BundleAssetsTest, EveryAnimationFileTheSourcesNameIsChecked) {
  // The table's file names as a set of whole strings. Adding an ".anibin" literal to the sources
  // without a row in the table makes this test fail, and the row is the place to say what is
  // played on it.
  std::set<std::string> checked;
  for (const FixedAnimation& fixed : kCodeAnimations) checked.insert(fixed.file);
  // Matches a quoted literal and captures the name without its quotes, so
  // "animfx/film/film.anibin" in a source gives animfx/film/film.anibin. At least one character
  // must stand before the extension, so a bare ".anibin" used to build a name is passed over, as
  // is a name with a hyphen or a space. A quoted name in a source comment counts like one in code.
  const std::regex literal("\"([A-Za-z0-9_/]+\\.anibin)\"");
  int named = 0;
  // Goes through all folders below src and reads regular files whatever their extension. A missing
  // directory makes the iterator throw, which googletest reports as a failure.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(ZV_SOURCE_DIR) + "/src")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    // Reads the file in one go. An empty file only sets the fail bit of the string stream and
    // leaves an empty string, in which the loop below finds nothing.
    text << in.rdbuf();
    // Kept in a named variable because the regex iterators point into it. Iterating over the
    // temporary returned by str() would leave them dangling.
    const std::string source = text.str();
    for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
      ++named;
      EXPECT_EQ(checked.count((*it)[1]), 1u) << (*it)[1] << " (" << entry.path().filename().string() << ")";
    }
  }
  // Guards against a scan that passes because it found nothing, for example after the folder or
  // the quoting changes. It counts occurrences, not distinct files, so a name used twice adds two.
  EXPECT_GT(named, 30);
}

// The pictures the screen scripts show: "gpx/art/..." files (whole names;
// those put together are listed above) and the catalogue's names their
// buttons take.
TEST_F(BundleAssetsTest, EveryPictureTheScreenScriptsShowIsThere) {
  // These names are checked from the table because the scan below skips a literal that is joined
  // to something else, and so cannot see the finished name.
  for (const char* picture : kComposedScriptPictures) EXPECT_TRUE(catalogue.exists(picture)) << picture;
  // Captures the path and drops an optional suffix of a question mark and lower-case letters:
  // "gpx/art/foo?bar" gives gpx/art/foo. The lookahead refuses a literal followed by "..", with or
  // without spaces between, so "gpx/art/foo_" .. n is not taken for a whole name.
  const std::regex file("\"(gpx/art/[A-Za-z0-9_]+)(\\?[a-z]+)?\"(?!\\s*\\.\\.)");
  // Captures what stands between the braces, over several lines if need be, up to the first
  // closing brace. It expects exactly one space on each side of the equals sign; a table written
  // otherwise is not looked at.
  const std::regex graphics("graphics = \\{([^}]*)\\}");
  // Takes bare names only. A slash is not in the class, so a quoted path inside the braces does
  // not match and is not looked up as a catalogue name.
  const std::regex name("\"([A-Za-z0-9_]+)\"");
  int shown = 0;
  // Only the files directly in the scripts folder are read, unlike the walk through the sources,
  // which goes into subfolders.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ZV_BUNDLE_DIR) + "/assets/scripts")) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = text.str();
    const std::string where = entry.path().filename().string();
    for (std::sregex_iterator it(script.begin(), script.end(), file), end; it != end; ++it) {
      ++shown;
      // The scripts leave out the extension, so ".png" is added before looking in the bundle's
      // assets folder. On a case-sensitive file system the letter case has to agree as well.
      EXPECT_TRUE(std::filesystem::exists(std::string(ZV_BUNDLE_DIR) + "/assets/" + (*it)[1].str() + ".png"))
          << (*it)[1] << " (" << where << ")";
    }
    for (std::sregex_iterator it(script.begin(), script.end(), graphics), end; it != end; ++it) {
      // A copy of the captured text, needed because the inner iterators point into it for as long
      // as their loop runs.
      const std::string list = (*it)[1];
      for (std::sregex_iterator n(list.begin(), list.end(), name); n != end; ++n) {
        ++shown;
        EXPECT_TRUE(catalogue.exists((*n)[1].str().c_str())) << (*n)[1] << " (" << where << ")";
      }
    }
  }
  // Files and catalogue names are counted together. The threshold fails the test if the patterns
  // stop matching the way the scripts are written, which would otherwise look like success.
  EXPECT_GT(shown, 100);
}

// A judge's request reads as a sentence: every goal of the sample's data
// names a text of the string table, which takes the threshold unless it is
// worded for one threshold ("Leave no actor unhappy"), and no level's judge
// reads "at most 0" or "at least 1 times".
TEST_F(BundleAssetsTest, EveryJudgesRequestReadsAsASentence) {
  game->loadGameSettings("config.xml");
  // An empty list would let the loop below pass without checking a single goal.
  ASSERT_FALSE(game->dataJudgesGoals.empty());
  QL51::TStringTable* table = swtApplication::mInstance->getStringTable();
  for (const dtJudgesGoals& goal : game->dataJudgesGoals) {
    // Fatal, so that a missing text is reported under its own key and the sentences further down
    // are built only from texts known to exist.
    ASSERT_TRUE(table->HasString(goal.text)) << goal.text.get_utf8();
  }
  // The word boundaries keep larger numbers out: "at least 1" matches but "at least 10" does not,
  // and "1 times" matches but "11 times" does not, since no boundary lies between its two digits.
  const std::regex awkward("(at most|at least|no more than) [01]\\b|\\b[01] times");
  int judges = 0;
  for (int location = 0; location < 3; ++location) {
    game->loadLocationSettings(location);
    // The location data is asked for again after each load, so no pointer from the previous
    // location is carried over.
    for (const dtLevel& level : game->getLocationData()->levels) {
      for (const dtLevelJugdes& judge : level.judges) {
        ++judges;
        // Must stop the test, because the goal is dereferenced in the next statement.
        ASSERT_NE(judge.goal, nullptr) << level.id;
        const std::string text =
            swtApplication::mInstance->getStringFromTable(judge.goal->text, swtString(std::to_string(judge.value).c_str()))
                .get_utf8();
        EXPECT_FALSE(std::regex_search(text, awkward)) << "location " << location << ", level " << level.id << ": " << text;
        // A per cent sign left in the finished sentence is taken for a placeholder that was not
        // filled in. It follows that no request may show a per cent sign of its own.
        EXPECT_EQ(text.find('%'), std::string::npos) << text;
      }
    }
  }
  // Shows that the three locations really brought judges with them; without levels or judges the
  // loops would pass with nothing checked.
  EXPECT_GT(judges, 100);
}

}  // namespace
