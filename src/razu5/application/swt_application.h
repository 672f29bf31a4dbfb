#pragma once
// The framework's application object, in the least form the game, level and
// sound classes need before the full object is built: the one instance, the
// asset catalogue and sound manager it owns (made by init, catalogue first),
// the current game it owns, window-class registration and the frame update.
// The full object keeps this header and these operations.

#include "razu5/application/swt_string.h"
#include "zv/class_identity.h"

class swtAssetManager;
class swtGame;
class swtSoundManager;

class swtApplication {
 public:
  // Null until create, and again after free.
  static swtApplication* mInstance;

  // Makes the one application object; a second call keeps the first.
  static void create(int width, int height);
  // Destroys the application object, if any.
  static void free();

  // Creates the asset catalogue, then the sound manager. The option word,
  // the full-screen flag and the texts do not alter the steps.
  void init(int options = 0, bool fullScreen = false, const char* text1 = nullptr, const char* text2 = nullptr,
            const char* text3 = nullptr, const char* text4 = nullptr);

  // Deletes the current game, if any, and keeps the new one.
  void setGame(swtGame* game);
  swtGame* getGame() const { return mGame; }
  swtAssetManager* getAssetManager() const { return mAssets; }
  swtSoundManager* getSoundManager() const { return mSounds; }
  int getWidth() const { return mWidth; }
  int getHeight() const { return mHeight; }

  // The window manager's frame update, then the game's update(-1).
  void onUpdate(float seconds);

  // Lets window scripts create the class by that name.
  void registerWindowClass(const swtString& name, QL51::TClassId classId);

 private:
  swtApplication(int width, int height);
  ~swtApplication();
  swtApplication(const swtApplication&) = delete;
  swtApplication& operator=(const swtApplication&) = delete;

  int mWidth;
  int mHeight;
  swtAssetManager* mAssets = nullptr;
  swtSoundManager* mSounds = nullptr;
  swtGame* mGame = nullptr;
};
