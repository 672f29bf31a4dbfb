/*
 * Draws a button from up to five picture layers and a text label, and turns touches into a script
 * command and a posted press message. Init builds the layers and label from the style;
 * PostChildrenInit then sets the idle state and takes the clock that OnTaskAnimate measures with.
 * A touch goes from OnMouseDown through captures to pressWith, which plays the sound, runs the
 * command and updates the on state. SetState and StateUpdate choose mCurrentLayer, a borrowed
 * pointer into mLayers, which owns the pictures, so code that deletes a layer must also reset that
 * pointer.
 */
#include "razu5/gui/swt_custom_button.h"

#include <cmath>

#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_clip.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/gui/swt_label.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/clock.h"
#include "zv/draw_spec.h"
#include "zv/lua_table.h"
#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/number_conversion.h"
#include "zv/renderer.h"
#include "zv/screen.h"
#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/text_window.h"
#include "zv/texture.h"
#include "zv/window_manager.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(swtCustomButton, QL51::TWindow, ZV_FACTORY_CLASS_ID(swtCustomButtonDynamicCreate))

QL51::TWindow* swtCustomButtonDynamicCreate() { return new swtCustomButton(); }

const char* const swtCustomButton::ANIMATION_SCALE = "scale";
const char* const swtCustomButton::ANIMATION_SHAKE = "shake";
const char* const swtCustomButton::ANIMATION_POP = "pop";
bool swtCustomButton::TButtonTouchHandler::mGlobalLock = false;

namespace {

const float kTwoPi = 6.2831855f;
// Milliseconds the press and roll-over animations take.
const float kAnimationMs = 250.0f;
// Stands for a colour the style did not give: Init and setTextStyle replace it with the font
// colour.
const QL51::TColor kNoColor(0, 0, 0, 0);

// Null without an application; makeLayer then makes no pictures and setSound stores an empty
// sound.
swtAssetManager* Catalogue() {
  return swtApplication::mInstance ? swtApplication::mInstance->getAssetManager() : nullptr;
}

// Whether the point (in the button's client coordinates) lies on a pixel of
// the layer's picture that is not fully transparent. A picture whose pixels
// cannot be read answers by its rectangle alone.
bool OpaqueAt(swtDisplayObject* layer, QL51::TPoint point) {
  // The kind bits are tested before the cast, so a layer of another kind is never read as a
  // sprite; it answers false.
  swtSprite* sprite = (layer->getKind() & swtDisplayObject::KIND_SPRITE) ? static_cast<swtSprite*>(layer) : nullptr;
  if (!sprite || !sprite->hitTest(point, 255, -1)) return false;
  const boost::shared_ptr<QL51::TSprite> node = sprite->getReference();
  const boost::shared_ptr<QL51::TTexture> texture = node ? node->GetTexture() : boost::shared_ptr<QL51::TTexture>();
  if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0) return true;
  const QL51::TRect rect = node->GetRect(QL51::TDrawSpec(), -1);
  if (rect.Width() <= 0 || rect.Height() <= 0) return true;
  // Scales the offset inside the drawn rectangle to a texture column. With a rectangle 200 wide
  // and a texture 100 wide, a point 50 from the left falls on column 25.
  const unsigned x = static_cast<unsigned>(static_cast<float>(point.x - rect.left) * texture->GetWidth() / rect.Width());
  const unsigned y =
      static_cast<unsigned>(static_cast<float>(point.y - rect.top) * texture->GetHeight() / rect.Height());
  QL51::TColor32* pixels = nullptr;
  unsigned pitch = 0;
  if (!texture->Lock(&pixels, &pitch, QL51::TTexture::kLockReadOnly)) return true;
  bool opaque = true;
  // The pitch counts pixels, not bytes, since it indexes a TColor32 array. A point that maps
  // outside the texture is not read and keeps the answer true.
  if (pixels && x < texture->GetWidth() && y < texture->GetHeight()) opaque = pixels[y * pitch + x].Alpha() != 0;
  texture->Unlock();
  return opaque;
}

// The command of a style key, kept on the script's main thread.
QL51::TButton::LuaAction* CommandOf(QL51::TWindowStyle& style, const char* key) {
  // The function object belongs to this helper until it is handed to the LuaAction, so one without
  // a script state has to be deleted here. A null result sends runCommand down its path without a
  // command.
  QL51::TLuaFunction* function = style.GetFunction(key);
  if (!function) return nullptr;
  if (!function->GetState()) {
    delete function;
    return nullptr;
  }
  return new QL51::TButton::LuaAction(function);
}

}  // namespace

// Until Init or the setters run there is no layer, label or clock: Draw adds no picture and
// OnTaskAnimate sees no time pass. The logical size starts at 1 by 1 and placeLayer raises it to
// fit the pictures.
swtCustomButton::swtCustomButton()
    : mWindowManager(QL51::TWindowManager::GetInstance()),
      mAssets(Catalogue()),
      mLayers{nullptr, nullptr, nullptr, nullptr, nullptr},
      mCurrentLayer(nullptr),
      mFontSize(0),
      mLabelWindow(nullptr),
      mScale(1.0f),
      mLastTime(0),
      mOn(false),
      mDefault(false),
      mCancel(false),
      mClose(false),
      mSendToParent(false),
      mMouseState(MOUSE_IDLE),
      mType(TYPE_PLAIN),
      mLogicalWidth(1),
      mLogicalHeight(1),
      mAlphaTest(false),
      mLabelX(0),
      mLabelY(0),
      mLabelWidth(0),
      mLabelHeight(0),
      mAnimated(false),
      mAnimationTime(0),
      mPopPhase(0),
      mBigScale(1.0f),
      mBaseScale(1.0f),
      mShakeX(0),
      mShakeY(0),
      mPopLastState(MOUSE_IDLE),
      mTouchHandler(TButtonTouchHandler::Create(this)),
      mLayersShown(false) {}

swtCustomButton::~swtCustomButton() {
  // Must come first, because it ends mouse listening and runs StateUpdate, which still uses the
  // layers and the label freed below.
  OnMouseLeave();
  mCommand.reset();
  mDoubleClickCommand.reset();
  if (mLabelWindow) {
    // Taken out of the child list before it is deleted, so that the list does not keep a dead
    // window.
    OrphanChild(mLabelWindow);
    delete mLabelWindow;
    mLabelWindow = nullptr;
  }
  mCurrentLayer = nullptr;
  for (swtDisplayObject*& layer : mLayers) {
    delete layer;
    layer = nullptr;
  }
  mTouchHandler.reset();
}

// ---- Set-up

void swtCustomButton::Init(QL51::TWindowStyle& style) {
  QL51::TWindow::Init(style);
  mType = QL51::SaturateToInteger<int>(style.GetNumber("type", 0));
  const swtString click = style.GetString("soundClick", QL51::str());
  if (!click.empty()) setSound(MOUSE_DOWN, click);
  const swtString rollOver = style.GetString("soundRollOver", QL51::str());
  if (!rollOver.empty()) setSound(MOUSE_OVER, rollOver);
  mScale = static_cast<float>(style.GetNumber("scale", 1.0));
  mAlphaTest = style.GetBool("alphaTest", false);
  SetFlag(kEnabled, true);
  mSendToParent = style.GetBool("sendToParent", false);
  if (style.GetBool("beginGroup", false)) SetFlag(kBeginGroup, true);
  mClose = style.GetBool("close", false);
  mDefault = style.GetBool("default", false);
  mCancel = style.GetBool("cancel", false);
  // The window's own size is the lower bound: placeLayer raises these values to the largest scaled
  // picture and never lowers them.
  mLogicalWidth = GetWindowWidth();
  mLogicalHeight = GetWindowHeight();

  if (std::unique_ptr<QL51::TLuaTable> graphics{style.GetTable("graphics")}) {
    // Script tables count from 1, layers from 0. An empty or unknown name leaves its slot null
    // without shifting the others, so names in entries 1 and 3 alone fill layers 0 and 2.
    for (int i = 0; i < LAYER_COUNT; ++i) {
      swtDisplayObject* layer = makeLayer(graphics->GetString(i + 1, QL51::str()));
      if (!layer) continue;
      mLayers[i] = layer;
      layer->setScale(mScale);
      placeLayer(layer, 0, 0);
    }
    SetWindowSize(static_cast<unsigned>(mLogicalWidth), static_cast<unsigned>(mLogicalHeight));
    FitToChildren();
  }

  mColorOn = style.GetColor("colorOn", kNoColor);
  mColorOff = style.GetColor("colorOff", kNoColor);
  mColorDisabled = style.GetColor("colorDisable", kNoColor);
  mLabelX = QL51::SaturateToInteger<int>(style.GetNumber("textPositionX", 0));
  mLabelY = QL51::SaturateToInteger<int>(style.GetNumber("textPositionY", 0));
  mLabelWidth = QL51::SaturateToInteger<int>(style.GetNumber("textWidth", 0));
  mLabelHeight = QL51::SaturateToInteger<int>(style.GetNumber("textHeight", 0));
  const swtString label = style.GetString("label", QL51::str());
  if (std::unique_ptr<QL51::TLuaTable> font{style.GetTable("font")}) {
    // The font needs face, size and colour; with fewer entries no label window is made here, even
    // if the style has a label text. The size follows the button's scale, so 20 at scale 0.5
    // becomes 10.
    if (font->GetSize() >= 3) {
      mFontFace = font->GetString(1, QL51::str());
      mFontSize = QL51::SaturateToInteger<int>(font->GetNumber(2, 0) * mScale);
      mFontColor = font->GetColor(3, kNoColor);
      if (mColorOn == kNoColor) mColorOn = mFontColor;
      if (mColorOff == kNoColor) mColorOff = mFontColor;
      mLabel = swtLabelText(label);
      setTextStyle(mLabelX, mLabelY, mLabelWidth, mLabelHeight, 5, mFontFace, mFontSize, mFontColor);
    }
  }
  mCommand.reset(CommandOf(style, "command"));
  mDoubleClickCommand.reset(CommandOf(style, "doubleclick"));

  mAnimation = style.GetString("animation", QL51::str());
  if (!mAnimation.empty()) {
    mAnimated = true;
    mAnimationTime = 0;
    mPopPhase = 0;
    // The window grows by a tenth at once, so that the enlarged picture has room, and moves back
    // by half the growth to keep its centre. A 100 by 40 button becomes 110 by 44, moves 5 left
    // and 2 up, and its layers are centred at 55, 22.
    if (mAnimation == ANIMATION_SCALE || mAnimation == ANIMATION_POP) {
      mBaseScale = mScale;
      mBigScale = mScale * 1.1f;
      const int width = GetWindowWidth();
      const int height = GetWindowHeight();
      mLogicalWidth = static_cast<int>(width * 1.1f);
      mLogicalHeight = static_cast<int>(height * 1.1f);
      SetWindowSize(static_cast<unsigned>(mLogicalWidth), static_cast<unsigned>(mLogicalHeight));
      SetWindowPos(mRect.left - (mLogicalWidth - width) / 2, mRect.top - (mLogicalHeight - height) / 2);
      for (swtDisplayObject* layer : mLayers) {
        if (layer) layer->setPosition(mLogicalWidth / 2, mLogicalHeight / 2);
      }
      if (mLabelWindow) {
        // Built again because a label with width or height 0 takes the logical size, which has
        // just changed.
        setTextStyle(mLabelX, mLabelY, mLabelWidth, mLabelHeight, 5, mFontFace, mFontSize, mFontColor);
      }
      if (mAnimation == ANIMATION_POP) mPopLastState = mMouseState;
    } else if (mAnimation == ANIMATION_SHAKE) {
      // The resting place. The shake sets the window's position from it on every tick, so the
      // swings do not add up.
      mShakeX = mRect.left;
      mShakeY = mRect.top;
    }
  }
  // Layer 0 may be null; Draw then shows no picture until a state change finds a filled slot.
  mCurrentLayer = mLayers[0];
  if (!style.GetBool("visible", true)) {
    SetFlag(kVisible, false);
  } else {
    mLayersShown = true;
  }
}

void swtCustomButton::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  // Runs once the layers, colours and label are set, so that the idle picture and label colour are
  // applied to them.
  SetState(MOUSE_IDLE);
  QL51::TWindowAnim* anim = GetWindowAnim();
  mClock = anim ? anim->GetClock() : boost::shared_ptr<QL51::TClock>();
  // Starts measuring now; otherwise the first tick would count the clock's whole reading as
  // elapsed time.
  mLastTime = mClock ? mClock->GetTime() : 0;
}

// The caller owns the result. Null comes back for an empty or unknown name, a missing catalogue or
// an asset that is neither image nor animation. A clip already plays its "main" sequence when it
// is returned.
swtDisplayObject* swtCustomButton::makeLayer(const swtString& name) {
  if (name.empty() || !mAssets || !mAssets->exists(name)) return nullptr;
  switch (mAssets->getAssetType(name)) {
    case swtAssetManager::IMAGE:
      return new swtSprite(name);
    case swtAssetManager::ANIMATION: {
      swtClip* clip = new swtClip(mAssets->getAnimatedTexture(name));
      clip->play("main");
      return clip;
    }
    default:
      return nullptr;
  }
}

void swtCustomButton::placeLayer(swtDisplayObject* layer, float x, float y) {
  const float width = layer->getWidth() * layer->getScaleX();
  const float height = layer->getHeight() * layer->getScaleY();
  // Layers are positioned by their centre, so half the scaled size is added to the corner. An 80
  // by 30 picture at scale 0.5 placed at 0, 0 measures 40 by 15 and is centred at 20, 7.5.
  layer->setPosition(x + width / 2, y + height / 2);
  mLogicalWidth = std::max(mLogicalWidth, static_cast<int>(width));
  mLogicalHeight = std::max(mLogicalHeight, static_cast<int>(height));
}

void swtCustomButton::setImageButton(eButtonLayer layer, const swtString& name, float x, float y) {
  if (layer < 0 || layer >= LAYER_COUNT) return;
  // Remembered before the delete, because afterwards the pointer could no longer be compared with
  // the old layer. If the new name gives no picture, the old one is still gone and mCurrentLayer
  // stays null until a later state change picks a filled slot.
  const bool wasCurrent = mCurrentLayer && mCurrentLayer == mLayers[layer];
  if (wasCurrent) mCurrentLayer = nullptr;
  delete mLayers[layer];
  mLayers[layer] = makeLayer(name);
  if (!mLayers[layer]) return;
  placeLayer(mLayers[layer], x, y);
  SetWindowSize(static_cast<unsigned>(mLogicalWidth), static_cast<unsigned>(mLogicalHeight));
  if (wasCurrent) mCurrentLayer = mLayers[layer];
}

void swtCustomButton::setImageButtonAll(const swtString& name, float x, float y) {
  // The other slots stay null, and setCurrentLayerIfAny ignores null slots, so layer 0 goes on
  // serving every state.
  mCurrentLayer = nullptr;
  for (swtDisplayObject*& layer : mLayers) {
    delete layer;
    layer = nullptr;
  }
  mLayers[0] = makeLayer(name);
  if (!mLayers[0]) return;
  placeLayer(mLayers[0], x, y);
  SetWindowSize(static_cast<unsigned>(mLogicalWidth), static_cast<unsigned>(mLogicalHeight));
  mCurrentLayer = mLayers[0];
}

void swtCustomButton::setTextStyle(int x, int y, int width, int height, int flags, const swtString& face, int size,
                                   const QL51::TColor& color) {
  // Each call builds a new label window from mLabel, so pointers to the old one must not be kept.
  if (mLabelWindow) {
    OrphanChild(mLabelWindow);
    delete mLabelWindow;
    mLabelWindow = nullptr;
  }
  // The values are stored as given, before the defaults below. A width of 0 thus stays 0 in
  // mLabelWidth and takes the logical width again the next time the label is built.
  mLabelX = x;
  mLabelY = y;
  mLabelWidth = width;
  mLabelHeight = height;
  if (width == 0) width = mLogicalWidth;
  if (height == 0) height = mLogicalHeight;
  const swtString useFace = face.empty() ? mFontFace : face;
  if (size == 0) size = mFontSize;
  const QL51::TColor useColor = color == kNoColor ? mFontColor : color;
  mLabelWindow = new QL51::TText(false);
  mLabelWindow->SetWindowPos(x, y);
  mLabelWindow->Create(mLabel, static_cast<unsigned>(std::max(width, 0)), static_cast<unsigned>(std::max(height, 0)),
                       static_cast<unsigned>(flags), useFace, static_cast<unsigned>(std::max(size, 0)), useColor);
  AdoptChild(mLabelWindow, true);
  // The label is the button's face, not a window that takes input: a touch
  // on it is the button's. Hit on its own, it would leave the press to the
  // first focusable window above, which swallows a touch that moves the
  // focus, and the button would need a second touch.
  mLabelWindow->SetFlag(QL51::TWindow::kEnabled, false);
}

void swtCustomButton::setLabel(const swtString& text) {
  // Kept even when there is no label window yet, since setTextStyle reads the text from here.
  mLabel = text;
  if (mLabelWindow) mLabelWindow->QL51::TText::SetText(text);
}

void swtCustomButton::setAlpha(float alpha) {
  for (swtDisplayObject* layer : mLayers) {
    if (layer) layer->setAlpha(alpha);
  }
}

void swtCustomButton::setSound(eMouseState state, const swtString& name) {
  // The state indexes both sound arrays, so one outside their range is dropped.
  if (state < MOUSE_IDLE || state > MOUSE_EXTRA) return;
  mSoundNames[state] = name;
  mSounds[state] = mAssets ? mAssets->getSound(name) : boost::shared_ptr<QL51::TSound>();
}

// Each bit switches one option on, and a clear bit leaves its option as it was. The value 6, which
// is 2 + 4, sets mSendToParent and mClose.
void swtCustomButton::addFlags(unsigned flags) {
  if (flags & 1) SetFlag(kBeginGroup, true);
  if (flags & 2) mSendToParent = true;
  if (flags & 4) mClose = true;
  if (flags & 8) mDefault = true;
  if (flags & 16) mCancel = true;
}

void swtCustomButton::setEnabled(bool enabled) {
  SetFlag(kEnabled, enabled);
  // Setting the same state again picks the picture and label colour for the new enabled flag
  // without a roll-over sound.
  SetState(mMouseState);
}

// ---- Drawing and animation

void swtCustomButton::Draw() {
  QL51::TWindow::Draw();
  if (!mCurrentLayer) return;
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  // A block that was already open is left for its opener to close.
  const bool opened = renderer->Begin2d();
  mCurrentLayer->render();
  if (opened) renderer->End2d();
}

bool swtCustomButton::OnTaskAnimate() {
  // Without a clock now equals mLastTime, dt is 0 and the animations stand still.
  const unsigned now = mClock ? mClock->GetTime() : mLastTime;
  const float dt = static_cast<float>(now - mLastTime);
  mLastTime = now;
  if (mWindowManager) mWindowManager->InvalidateScreen();
  if (!mAnimated) return true;
  const bool over = mMouseState == MOUSE_OVER;
  if (mAnimation == ANIMATION_SCALE) {
    // Time runs forward under MOUSE_OVER and backward otherwise, held between 0 and 250 ms, so a
    // change halfway continues from the present size. With a base of 1.0 and a big scale of 1.1,
    // 125 ms gives 1.05.
    mAnimationTime = std::min(kAnimationMs, std::max(0.0f, mAnimationTime + (over ? dt : -dt)));
    mScale = mBaseScale + (mBigScale - mBaseScale) * mAnimationTime / kAnimationMs;
    if (mCurrentLayer) mCurrentLayer->setScale(mScale);
  } else if (mAnimation == ANIMATION_SHAKE) {
    if (over) {
      mAnimationTime += dt;
      if (mAnimationTime > kTwoPi) mAnimationTime -= kTwoPi;
    } else {
      mAnimationTime = 0;
    }
    const float amplitude = std::max(0.0f, 10.0f - mAnimationTime * 10.0f / kAnimationMs);
    const double swing = amplitude * std::sin(static_cast<double>(mAnimationTime) * kTwoPi * 10.0 / 1000.0);
    // Outside MOUSE_OVER the time is 0, so the sine is 0 and the window returns to its resting
    // place. A position set from elsewhere lasts until the next tick, unless mShakeX and mShakeY
    // change with it.
    SetWindowPos(mShakeX + static_cast<int>(swing), mShakeY);
  } else if (mAnimation == ANIMATION_POP) {
    mAnimationTime = std::min(kAnimationMs, std::max(0.0f, mAnimationTime + (over ? dt : -dt)));
    mPopPhase += dt;
    if (mMouseState != mPopLastState) {
      const eMouseState previous = mPopLastState;
      mPopLastState = mMouseState;
      // Leaving the idle state restarts the wobble; other changes let it run on.
      if (previous == MOUSE_IDLE) mPopPhase = 0;
    }
    const float grown = mBaseScale + (mBigScale - mBaseScale) * mAnimationTime / kAnimationMs;
    // The wobble starts at 0.1 and fades to 0 at 500 ms, swinging five times a second. At 50 ms
    // the strength is 0.09 and the sine is at its peak, so 0.09 is added to the grown scale.
    const float wobble = std::max(0.0f, 0.1f - (mPopPhase * 0.1f / kAnimationMs) * 0.5f);
    mScale = grown + wobble * std::sin(mPopPhase * kTwoPi * 5.0f / 1000.0f);
    if (mCurrentLayer) mCurrentLayer->setScale(mScale);
  }
  return true;
}

void swtCustomButton::OnFlagsChanged() {
  // Compared with mLayersShown so that changes to other flags leave the layers alone.
  const bool visible = (mFlags & kVisible) != 0;
  if (visible && !mLayersShown) {
    for (swtDisplayObject* layer : mLayers) {
      if (layer) layer->setVisible(true);
    }
    if (mLabelWindow) mLabelWindow->SetWindowDepth(kDepthFront);
    mLayersShown = true;
    // An enabled button reappears with its first picture whatever it showed when hidden; a
    // disabled one keeps the picture it had.
    if ((mFlags & kEnabled) && mLayers[0]) mCurrentLayer = mLayers[0];
  } else if (!visible && mLayersShown) {
    for (swtDisplayObject* layer : mLayers) {
      if (layer) layer->setVisible(false);
    }
    mLayersShown = false;
  }
}

// ---- States

void swtCustomButton::SetState(eMouseState state) {
  // The old state is kept for StateUpdate, which plays the roll-over sound on a real change.
  // Calling with the present state is how other methods refresh the picture.
  const eMouseState old = mMouseState;
  mMouseState = state;
  StateUpdate(state, old);
}

void swtCustomButton::setCurrentLayerIfAny(int layer) {
  // An empty slot keeps the present picture, so a button may leave out layers it does not need.
  if (mLayers[layer]) mCurrentLayer = mLayers[layer];
}

void swtCustomButton::setLabelColor(const QL51::TColor& color) {
  if (mLabelWindow) mLabelWindow->SetColor(color);
}

void swtCustomButton::playSound(eMouseState state) {
  // Needs a loaded sound and an enabled button. The sound manager plays by name when there is one;
  // otherwise the loaded sound plays directly.
  if (!mSounds[state] || !(mFlags & kEnabled)) return;
  swtSoundManager* sounds = swtApplication::mInstance ? swtApplication::mInstance->getSoundManager() : nullptr;
  if (sounds) {
    sounds->play(mSoundNames[state], false);
  } else {
    mSounds[state]->Play(false, 0);
  }
}

// Chooses the picture and label colour from the enabled flag, the type, mOn and the new state. It
// does not store the state, which lets pressWith pass MOUSE_PRESSED while mMouseState stays as it
// is.
void swtCustomButton::StateUpdate(eMouseState newState, eMouseState oldState) {
  if (!(mFlags & kEnabled)) {
    setCurrentLayerIfAny(LAYER_DISABLED);
    setLabelColor(mColorOff);
  } else {
    // Coming back from a press to MOUSE_OVER is silent; arriving from idle is not.
    if (newState != oldState && newState == MOUSE_OVER && oldState != MOUSE_DOWN && oldState != MOUSE_PRESSED) {
      playSound(MOUSE_OVER);
    }
    const int onLayer = mOn ? LAYER_1 : LAYER_0;
    switch (mType) {
      // MOUSE_PRESSED matches neither branch, so a plain button keeps the picture and colour it
      // got from MOUSE_DOWN.
      case TYPE_PLAIN:
        if (newState == MOUSE_IDLE) {
          setCurrentLayerIfAny(LAYER_0);
          setLabelColor(mColorOff);
        } else if (newState == MOUSE_DOWN || newState == MOUSE_OVER) {
          setCurrentLayerIfAny(newState == MOUSE_DOWN ? LAYER_1 : LAYER_2);
          setLabelColor(mColorOn);
        }
        break;
      case TYPE_TOGGLE:
        // The state plays no part for this type; mOn alone decides between the first two layers.
        setCurrentLayerIfAny(onLayer);
        break;
      case TYPE_RADIO:
        // Pressing previews the opposite picture. An off button shows layer 0 idle, 1 pressed and
        // 2 under the pointer; an on button shows 1, 0 and 3.
        if (newState == MOUSE_IDLE) {
          setCurrentLayerIfAny(onLayer);
        } else if (newState == MOUSE_DOWN) {
          setCurrentLayerIfAny(mOn ? LAYER_0 : LAYER_1);
        } else if (newState == MOUSE_OVER) {
          setCurrentLayerIfAny(mOn ? LAYER_3 : LAYER_2);
        }
        break;
      default:
        break;
    }
  }
  // A clip starts again from its first frame on every call, even when the layer has not changed.
  if (mCurrentLayer && (mCurrentLayer->getKind() & swtDisplayObject::KIND_CLIP)) {
    static_cast<swtClip*>(mCurrentLayer)->setCurrentFrame(0);
  }
}

void swtCustomButton::toggle() {
  mOn = !mOn;
  SetState(mMouseState);
}

void swtCustomButton::setOn(bool on) {
  // Switching a radio button on first switches off the rest of its group. The first walk finds
  // where the group starts and the second clears it; the calls made on siblings pass false, so
  // they start no walks of their own.
  if (mType == TYPE_RADIO && on && mParent) {
    swtRadioCustomButtonSpider spider(this);
    // Back to front: the siblings in the order the script made them.
    mParent->ForEachChild(spider, true);
    spider.setPass(1);
    mParent->ForEachChild(spider, true);
  }
  mOn = on;
  if (mLabelWindow) {
    // StateUpdate does not touch the label colour of enabled toggle and radio buttons, so it is
    // set here.
    setLabelColor(on ? mColorOn : mColorOff);
    setCurrentLayerIfAny(on ? LAYER_1 : LAYER_0);
  }
  SetState(mMouseState);
  if (mWindowManager) mWindowManager->InvalidateScreen();
}

// Returning false ends the walk. With children A, B, C and D where A and C begin groups and B is
// the target, pass 0 stops at B remembering A; pass 1 turns A off, skips B and stops at C.
bool swtRadioCustomButtonSpider::Process(QL51::TWindow* window) {
  const bool startsGroup = (window->GetFlags() & QL51::TWindow::kBeginGroup) != 0;
  if (mPass == 0) {
    // Tested before the target check, so a target that begins a group counts as its own start.
    if (startsGroup) mGroupStart = window;
    return window != mTarget;
  }
  // No group start at or before the target means that no sibling is switched off.
  if (!mGroupStart) return false;
  if (!mInsideGroup) {
    if (window != mGroupStart) return true;
    mInsideGroup = true;
  } else if (startsGroup) {
    return false;
  }
  swtCustomButton* button = window->GetCast<swtCustomButton>();
  if (button && button != mTarget) button->setOn(false);
  return true;
}

// ---- Input

bool swtCustomButton::captures(QL51::TPoint point) {
  QL51::TRect client;
  GetClientRect(client);
  if (!client.Contains(point)) return false;
  if (mAlphaTest && mCurrentLayer) return OpaqueAt(mCurrentLayer, point);
  return true;
}

bool swtCustomButton::OnMouseDown(QL51::TPoint point) {
  // Taken and dropped, so that nothing under the button gets it either.
  if (!mAcceptPress) return true;
  // Checked before SetState, while the old state is still known. OnMouseLeave stops listening
  // under the matching condition, which keeps the two calls paired.
  if (mMouseState == MOUSE_IDLE) SetMouseListen(true);
  SetState(MOUSE_DOWN);
  if (!captures(point)) {
    // A touch outside the rectangle or on a transparent pixel is undone, returning the button to
    // idle with no command run, yet it still counts as handled.
    OnMouseLeave();
  } else {
    Press();
  }
  return true;
}

bool swtCustomButton::OnMouseUp(QL51::TPoint) { return true; }

bool swtCustomButton::OnMouseMove(QL51::TPoint) { return false; }

bool swtCustomButton::OnMouseLeave() {
  if (mMouseState != MOUSE_IDLE) SetMouseListen(false);
  SetState(MOUSE_IDLE);
  return false;
}

bool swtCustomButton::Press() { return pressWith(&swtCustomButton::doCommand); }

bool swtCustomButton::DoubleClick() { return pressWith(&swtCustomButton::doDoubleClickCommand); }

// Shared by Press and DoubleClick, which differ in the command they pass. Answers true if the
// button is still in place under the top modal window; otherwise the button goes back to idle and
// the answer is false.
bool swtCustomButton::pressWith(bool (swtCustomButton::*command)()) {
  if (!mAcceptPress) return false;
  StateUpdate(MOUSE_PRESSED, MOUSE_DOWN);
  playSound(MOUSE_DOWN);
  // True means the button has left the window tree, so its on state is not changed afterwards.
  const bool closed = (this->*command)();
  if (!closed) {
    if (mType == TYPE_RADIO) {
      setOn(true);
    } else if (mType == TYPE_TOGGLE) {
      toggle();
    }
    if (mWindowManager && FindParentModal() == mWindowManager->GetTopModalWindow()) return true;
  }
  OnMouseLeave();
  return false;
}

bool swtCustomButton::doCommand() { return runCommand(mCommand.get()); }

bool swtCustomButton::doDoubleClickCommand() {
  if (!mDoubleClickCommand) return Press();
  return runCommand(mDoubleClickCommand.get());
}

bool swtCustomButton::runCommand(QL51::TButton::LuaAction* command) {
  QL51::TModalWindow* modal = FindParentModal();
  if (mClose && modal && mWindowManager) {
    // Posted rather than carried out here, so the command below still runs before the message is
    // handled. The button's name is left in gReturnValue for scripts to read.
    mWindowManager->PostWindowMessage(new QL51::TMessage(QL51::TWindowManager::kCloseWindow, modal->GetID(), nullptr));
    if (swtApplication::mInstance) swtApplication::mInstance->setGlobalString("gReturnValue", mName);
  }
  QL51::TWindow* target = mParent;
  if (mSendToParent && mWindowManager && mWindowManager->GetTopModalWindow()) {
    target = mWindowManager->GetTopModalWindow()->GetParent();
  }
  // Made before the command runs, so the target is the one that held at the time of the press.
  // From here each path must either post the message or delete it.
  QL51::TMessage* press = new QL51::TMessage(QL51::TWindowManager::kButtonPress, mName, target);
  if (!command) {
    if (mWindowManager) {
      mWindowManager->PostWindowMessage(press);
    } else {
      delete press;
    }
    return false;
  }
  command->Run(mName);
  const QL51::TWindow* screen = mWindowManager ? mWindowManager->GetScreen() : nullptr;
  bool inTree = false;
  // The command may have taken the button's window down, so the parents are followed up to the
  // screen. If the screen is not reached, the message is dropped unless mSendToParent directs it
  // elsewhere, and true is returned either way.
  for (const QL51::TWindow* w = mParent; w && !inTree; w = w->GetParent()) inTree = w == screen;
  if (inTree || mSendToParent) {
    if (mWindowManager) {
      mWindowManager->PostWindowMessage(press);
    } else {
      delete press;
    }
    return !inTree;
  }
  delete press;
  return true;
}

// ---- Touches

void swtCustomButton::TButtonTouchHandler::OnTouchMoved(QL51::TPoint point) {
  QL51::TRect client;
  GetWindow()->GetClientRect(client);
  // Dragging off the rectangle releases the button. Transparent pixels do not count here, unlike
  // in captures.
  if (!client.Contains(point)) GetWindow()->OnMouseLeave();
}

// ---- Buttons by name

namespace {

// Looks in the top modal window alone. A missing window, an unknown name or a window of another
// class gives null, and the functions below then do nothing.
swtCustomButton* TopModalButton(const QL51::str& name) {
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  QL51::TModalWindow* top = manager ? manager->GetTopModalWindow() : nullptr;
  QL51::TWindow* window = top ? top->GetChildWindow(name, -1) : nullptr;
  return window ? window->GetCast<swtCustomButton>() : nullptr;
}

}  // namespace

void swtSetCustomButtonLabel(QL51::str name, QL51::str text) {
  if (swtCustomButton* button = TopModalButton(name)) button->setLabel(text);
}

void swtSetCustomButtonToggleState(QL51::str name, bool on) {
  // Goes through setOn, so a radio button also clears its group, but no command runs and no press
  // message is posted.
  if (swtCustomButton* button = TopModalButton(name)) button->setOn(on);
}
