#include "gui/wnd_score_card.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/profile/cls_player.h"
#include "gui/screen_services.h"
#include "gui/wnd_meta_goal.h"
#include "gui/wnd_score_card_manager.h"
#include "gui/wnd_score_card_support.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_settings.h"
#include "razu5/display/swt_catalogue_lookup.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/gui/swt_custom_image.h"
#include "razu5/gui/swt_custom_text.h"
#include "zv/diagnostic.h"
#include "zv/message.h"
#include "zv/texture.h"

ZV_IMPLEMENT_IDENTITY(wndScoreCard, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndScoreCardDynamicCreate))

QL51::TWindow* wndScoreCardDynamicCreate() { return new wndScoreCard(); }

namespace {

// The pairs counted for the expert trophies.
const int kTrophyLocations = 5, kTrophyLevels = 10;

// Takes the picture of every image window among the direct children that is
// hidden, and so holds none yet, and lets it go again: the picture stays
// among the pictures kept and is found there when the window is shown.
class clsHiddenPictureSpider : public QL51::TWindowSpider {
 public:
  bool Process(QL51::TWindow* child) override {
    const swtCustomImage* image = child ? child->GetCast<swtCustomImage>() : nullptr;
    if (image && !(image->GetFlags() & QL51::TWindow::kVisible) && !image->getImageName().empty() &&
        image->getMaskName().empty()) {
      QL51::TTexture::Get(image->getImageName());
    }
    return true;
  }
};

}  // namespace

wndScoreCard::wndScoreCard() : wndScoreCardBase("gfn_onScoreCardResume", this, &wndScoreCard::resumeButton) {}

wndScoreCard::~wndScoreCard() {
  for (clsJudge* judge : mJudges) delete judge;
  deleteClimaxScene();
}

void wndScoreCard::resumeButton() {
  gmSpindrell* game = gmSpindrell::current();
  if (!game) return;
  if (mWon) {
    game->nextLevel();
  } else {
    game->restartLevel();
  }
}

void wndScoreCard::sendMessageToManager(const swtString& name) {
  SendWindowMessage(new QL51::TMessage(wndScoreCardManager::kMessageRegister, name, this));
}

void wndScoreCard::PostChildrenInit(QL51::TWindowStyle& style) {
  collectLabels(style);
  swtApplication* application = swtApplication::mInstance;
  mManager = GetParent() ? GetParent()->GetCast<wndScoreCardManager>() : nullptr;
  sendMessageToManager(wndScoreCardManager::REGISTER_WINDOW);
  const gmLevelResult& result = wndLevelResult();
  if (mManager) {
    mWon = mManager->isWon();
    mExpert = mManager->isExpert();
  } else {
    QL51::zvWriteWarning("the score card has no \"wndScoreCardManager\" above it; it decides from the level's result");
    const wndScoreCardDecision decision = wndDecideScoreCard(result);
    mWon = decision.won;
    mExpert = decision.expert;
  }

  for (int i = 0; i < 3; ++i) {
    mButtons[i] = application ? application->getChild<swtCustomButton>(
                                    this, QL51::str::getFormatted("bntScoreCardButton%i", i + 1), -1)
                              : nullptr;
    wndSetVisible(mButtons[i], false);
  }

  fillRows();
  // A level Aunt Dodir shut down has a title of its own among the lost.
  setTitles("lblScoreCardSubtitle", result.cancelled ? "lblScoreCardCancelled" : "lblScoreCardLose");
  setGoalLabels();
  startCard("screen", "screen_loose");
  buildJudges(style);
  storeProgress(wndLocationIndex(), wndLevelIndex(), result.score, mWon, mExpert);
  generateClimaxScene();
  mReady = true;
}

void wndScoreCard::fillRows() {
  swtApplication* application = swtApplication::mInstance;
  if (!application) return;
  const gmLevelResult& r = wndLevelResult();
  auto find = [&](const char* name) { return application->getChild<swtCustomText>(this, name, -1); };
  std::vector<std::string> missing = wndFillStoryRows(r, find);
  if (swtCustomText* total = find("txtTotalScore")) {
    total->setText(wndNumber(r.score));
  } else {
    missing.push_back("txtTotalScore");
  }
  if (!missing.empty()) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    QL51::zvWriteWarning(QL51::str::getFormatted("the score card has no %s; those rows are left out", names.c_str()));
  }
}

void wndScoreCard::setGoalLabels() {
  placeGoalLabels();
  swtApplication* application = swtApplication::mInstance;
  if (!application) return;
  swtCustomText* finale = application->getChild<swtCustomText>(this, "lblScoreCardSeasonFinale", -1);
  const bool finaleShown = mManager && mManager->isSeasonFinaleEnable();
  if (finale && !finaleShown) {
    wndMoveOffScreen(finale);
  } else if (finale) {
    finale->setText(finale->getText() + QL51::str::getFormatted(" %i", mManager->getSeasonFinaleScore()));
    wndSetVisible(finale, false);
  }
  if (!mLblGoal || !mLblExpert || !finale || mLabels.find(swtString("lblScoreCardSubtitle")) == mLabels.end()) {
    QL51::zvWriteWarning(
        "the score card lacks one of \"lblScoreCardSubtitle\", \"lblScoreCardGoal\", \"lblScoreCardExpert\", "
        "\"lblScoreCardSeasonFinale\"; it shows what it has");
  }
}

void wndScoreCard::storeProgress(int location, int level, int score, bool won, bool expert) {
  gmSpindrell* game = gmSpindrell::current();
  clsPlayer* player = game ? game->getPlayer() : nullptr;
  if (!player) return;
  // The card's results are kept together or not at all: a player's profile
  // never holds the score without the level it unlocks, nor the reverse.
  swtSettings* settings = swtApplication::mInstance ? swtApplication::mInstance->getSettings() : nullptr;
  swtSettings::TCommitGroup together(settings);
  player->setScoreLocationLevel(location, level, score);
  // The next level opens whether this one was won or lost.
  int nextLocation = 0, nextLevel = 0;
  game->getFollowingLevel(location, level, nextLocation, nextLevel);
  if (nextLocation < gmSpindrell::STORY_LOCATIONS) {
    player->setMaxLevel(nextLocation, nextLevel);
  } else if (won && nextLocation == gmSpindrell::STORY_LOCATIONS) {
    // The last studio's last level won: the story is over, which the map
    // and the flow after the card read from the furthest location. There
    // is no level left to open, so the map plays no unlock.
    player->setMaxLevel(nextLocation, 0);
    player->setUnlockNextLevel(false);
  }
  // What the level's store bought, with what it cost, goes with the win.
  // So does the story's comic the win reached: owed until it is read. And
  // the first won level's trophy, earned here rather than at Continue, so
  // that a game ended on the card has it.
  if (won) {
    game->keepWonStudio();
    game->oweStoryAfterWin();
    player->setTrophieClearFirstLevel();
    // A level won is folded into the save's file with the rest of the
    // card's results, when the group commits them.
    if (settings) settings->checkpoint();
  }
  if (!expert) return;
  int count = 0;
  for (int l = 0; l < kTrophyLocations; ++l) {
    for (int v = 0; v < kTrophyLevels; ++v) {
      const dtLevelGoal* goal = game->getDataLevelGoal(l, v);
      if (goal && player->getHighScoreLocationLevel(l, v) >= goal->expert) ++count;
    }
  }
  player->setTrophieExpertCount(count);
}

void wndScoreCard::animateMore(int dt) {
  updateJudges(dt);
  // The meta goal that follows a location's last level would read its
  // panel (960 x 720) and its banner's sheet in its first frame, as the
  // panel starts to fade in over the card, and its background and banners
  // as the banner starts. Read here instead, once the card has come to rest
  // and waits for Continue, they cost a frame in which nothing moves; never
  // once the meta goal plays (the card is disabled then). A lost card's
  // kitty or alien plays on, so that card never rests and its meta goal
  // reads its pictures as before.
  if (mMetaGoalPicturesTaken || !mReady || !IsEnabled() || !settled()) return;
  mMetaGoalPicturesTaken = true;
  if (wndLevelIndex() == wndMetaGoal::kLastLevelIndex) takeMetaGoalPictures();
}

bool wndScoreCard::settled() const {
  for (const clsControlFrame& control : mControlFrames) {
    if (!control.reached) return false;
  }
  if (wndAnimationRunning(mAnimCard) || wndAnimationRunning(mAnimGauge) || wndAnimationRunning(mAnimStar) ||
      wndAnimationRunning(mAnimTv)) {
    return false;
  }
  for (const clsJudge* judge : mJudges) {
    if (judge->mDelay > 0 || wndAnimationRunning(judge->mAnim)) return false;
  }
  return true;
}

void wndScoreCard::takeMetaGoalPictures() {
  swtApplication* application = swtApplication::mInstance;
  wndMetaGoal* goal = application && mManager ? application->getChild<wndMetaGoal>(mManager, "wndMetaGoal", 1) : nullptr;
  if (!goal) return;
  clsHiddenPictureSpider spider;
  goal->ForEachChild(spider);
  // The banner's sheets, which its first frame would read.
  if (const swtAnimation* banner = goal->getBannerAnim()) {
    for (const swtString& name : banner->textureNames()) swtCatalogueTexture(name);
  }
}

void wndScoreCard::onGaugeFilled() { wndSetVisible(mButtons[0], true); }

void wndScoreCard::onLostRevealed() {
  startGauge();
  wndSetVisible(mButtons[1], true);
  wndSetVisible(mButtons[2], true);
  wndReport("LevelLost", wndLocationIndex() + wndLevelIndex());
}

void wndScoreCard::onWonRevealed() {
  if (!mClimaxAvailable) return;
  mAnimTv->setCurrentAnimation(swtString("screen_tv"));
  mAnimTv->setVisible(true);
  mAnimTv->play(false);
}

void wndScoreCard::drawMore() {
  const int frames = mAnimTv->frameCount();
  renderClimaxScene(frames > 0 ? float(mAnimTv->getCurrentFrame()) / float(frames) : 0.0f);
  renderJudges();
}
