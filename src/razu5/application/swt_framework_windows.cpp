// The one place that knows the framework's window classes. Each class lives
// in src/razu5/gui/ in the header named after it (swtCustomButton in
// "razu5/gui/swt_custom_button.h"), with a static ClassId() that is the
// address of its window factory. A class is registered as soon as its header
// exists, so adding a class needs no change here; a class not built yet is
// simply not registered, and a script that names it gets a Lua error.
#include "razu5/application/swt_framework_windows.h"

#include "razu5/application/swt_application.h"

#if __has_include("razu5/gui/swt_win_animation.h")
#include "razu5/gui/swt_win_animation.h"
#define SWT_WIN_ANIMATION_ID &swtWinAnimation::ClassId
#else
#define SWT_WIN_ANIMATION_ID nullptr
#endif

#if __has_include("razu5/gui/swt_text_edit.h")
#include "razu5/gui/swt_text_edit.h"
#define SWT_TEXT_EDIT_ID &swtTextEdit::ClassId
#else
#define SWT_TEXT_EDIT_ID nullptr
#endif

#if __has_include("razu5/gui/swt_custom_button.h")
#include "razu5/gui/swt_custom_button.h"
#define SWT_CUSTOM_BUTTON_ID &swtCustomButton::ClassId
#define SWT_HAS_CUSTOM_BUTTON 1
#else
#define SWT_CUSTOM_BUTTON_ID nullptr
#define SWT_HAS_CUSTOM_BUTTON 0
#endif

#if __has_include("razu5/gui/swt_options_dialog.h")
#include "razu5/gui/swt_options_dialog.h"
#define SWT_OPTIONS_DIALOG_ID &swtOptionsDialog::ClassId
#else
#define SWT_OPTIONS_DIALOG_ID nullptr
#endif

#if __has_include("razu5/gui/swt_transition.h")
#include "razu5/gui/swt_transition.h"
#define SWT_TRANSITION_ID &swtTransition::ClassId
#else
#define SWT_TRANSITION_ID nullptr
#endif

#if __has_include("razu5/gui/swt_window_move.h")
#include "razu5/gui/swt_window_move.h"
#define SWT_WINDOW_MOVE_ID &swtWindowMove::ClassId
#else
#define SWT_WINDOW_MOVE_ID nullptr
#endif

#if __has_include("razu5/gui/swt_custom_text.h")
#include "razu5/gui/swt_custom_text.h"
#define SWT_CUSTOM_TEXT_ID &swtCustomText::ClassId
#else
#define SWT_CUSTOM_TEXT_ID nullptr
#endif

#if __has_include("razu5/gui/swt_custom_image.h")
#include "razu5/gui/swt_custom_image.h"
#define SWT_CUSTOM_IMAGE_ID &swtCustomImage::ClassId
#else
#define SWT_CUSTOM_IMAGE_ID nullptr
#endif

const char* const kSwtFrameworkWindowClassNames[8] = {
    "swtWinAnimation", "swtTextEdit",   "swtCustomButton", "swtOptionsDialog",
    "swtTransition",   "swtWindowMove", "swtCustomText",   "swtCustomImage",
};

void swtRegisterFrameworkWindowClasses(swtApplication& application) {
  QL51::TClassId (*const classIds[8])() = {
      SWT_WIN_ANIMATION_ID, SWT_TEXT_EDIT_ID,   SWT_CUSTOM_BUTTON_ID, SWT_OPTIONS_DIALOG_ID,
      SWT_TRANSITION_ID,    SWT_WINDOW_MOVE_ID, SWT_CUSTOM_TEXT_ID,   SWT_CUSTOM_IMAGE_ID,
  };
  for (int i = 0; i < 8; ++i) {
    if (classIds[i]) application.registerWindowClass(kSwtFrameworkWindowClassNames[i], classIds[i]());
  }
}

void swtLuaSetCustomButtonLabel(swtString name, swtString label) {
#if SWT_HAS_CUSTOM_BUTTON
  swtSetCustomButtonLabel(name, label);
#else
  static_cast<void>(name);
  static_cast<void>(label);
#endif
}

void swtLuaSetCustomButtonToggleState(swtString name, bool on) {
#if SWT_HAS_CUSTOM_BUTTON
  swtSetCustomButtonToggleState(name, on);
#else
  static_cast<void>(name);
  static_cast<void>(on);
#endif
}
