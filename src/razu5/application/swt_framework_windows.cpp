// The one place that knows the framework's window classes. Each class lives
// in src/razu5/gui/ in the header named after it (swtCustomButton in
// "razu5/gui/swt_custom_button.h"), with its window factory named after it
// (swtCustomButtonDynamicCreate) and a static ClassId() that is the address
// of that factory. A class is registered as soon as its header
// exists, so adding a class needs no change here; a class not built yet is
// simply not registered, and a script that names it gets a Lua error.
#include "razu5/application/swt_framework_windows.h"

#include "razu5/application/swt_application.h"
#include "zv/window.h"

#if __has_include("razu5/gui/swt_win_animation.h")
#include "razu5/gui/swt_win_animation.h"
#define SWT_WIN_ANIMATION_ID &swtWinAnimation::ClassId
#define SWT_WIN_ANIMATION_FACTORY &swtWinAnimationDynamicCreate
#else
#define SWT_WIN_ANIMATION_ID nullptr
#define SWT_WIN_ANIMATION_FACTORY nullptr
#endif

#if __has_include("razu5/gui/swt_text_edit.h")
#include "razu5/gui/swt_text_edit.h"
#define SWT_TEXT_EDIT_ID &swtTextEdit::ClassId
#define SWT_TEXT_EDIT_FACTORY &swtTextEditDynamicCreate
#else
#define SWT_TEXT_EDIT_ID nullptr
#define SWT_TEXT_EDIT_FACTORY nullptr
#endif

#if __has_include("razu5/gui/swt_custom_button.h")
#include "razu5/gui/swt_custom_button.h"
#define SWT_CUSTOM_BUTTON_ID &swtCustomButton::ClassId
#define SWT_CUSTOM_BUTTON_FACTORY &swtCustomButtonDynamicCreate
#define SWT_HAS_CUSTOM_BUTTON 1
#else
#define SWT_CUSTOM_BUTTON_ID nullptr
#define SWT_CUSTOM_BUTTON_FACTORY nullptr
#define SWT_HAS_CUSTOM_BUTTON 0
#endif

#if __has_include("razu5/gui/swt_options_dialog.h")
#include "razu5/gui/swt_options_dialog.h"
#define SWT_OPTIONS_DIALOG_ID &swtOptionsDialog::ClassId
#define SWT_OPTIONS_DIALOG_FACTORY &swtOptionsDialogDynamicCreate
#else
#define SWT_OPTIONS_DIALOG_ID nullptr
#define SWT_OPTIONS_DIALOG_FACTORY nullptr
#endif

#if __has_include("razu5/gui/swt_transition.h")
#include "razu5/gui/swt_transition.h"
#define SWT_TRANSITION_ID &swtTransition::ClassId
#define SWT_TRANSITION_FACTORY &swtTransitionDynamicCreate
#else
#define SWT_TRANSITION_ID nullptr
#define SWT_TRANSITION_FACTORY nullptr
#endif

#if __has_include("razu5/gui/swt_window_move.h")
#include "razu5/gui/swt_window_move.h"
#define SWT_WINDOW_MOVE_ID &swtWindowMove::ClassId
#define SWT_WINDOW_MOVE_FACTORY &swtWindowMoveDynamicCreate
#else
#define SWT_WINDOW_MOVE_ID nullptr
#define SWT_WINDOW_MOVE_FACTORY nullptr
#endif

#if __has_include("razu5/gui/swt_custom_text.h")
#include "razu5/gui/swt_custom_text.h"
#define SWT_CUSTOM_TEXT_ID &swtCustomText::ClassId
#define SWT_CUSTOM_TEXT_FACTORY &swtCustomTextDynamicCreate
#else
#define SWT_CUSTOM_TEXT_ID nullptr
#define SWT_CUSTOM_TEXT_FACTORY nullptr
#endif

#if __has_include("razu5/gui/swt_custom_image.h")
#include "razu5/gui/swt_custom_image.h"
#define SWT_CUSTOM_IMAGE_ID &swtCustomImage::ClassId
#define SWT_CUSTOM_IMAGE_FACTORY &swtCustomImageDynamicCreate
#else
#define SWT_CUSTOM_IMAGE_ID nullptr
#define SWT_CUSTOM_IMAGE_FACTORY nullptr
#endif

const char* const kSwtFrameworkWindowClassNames[8] = {
    "swtWinAnimation", "swtTextEdit",   "swtCustomButton", "swtOptionsDialog",
    "swtTransition",   "swtWindowMove", "swtCustomText",   "swtCustomImage",
};

void swtRegisterFrameworkWindowClasses(swtApplication& application) {
  struct Class {
    QL51::TClassId (*classId)();
    QL51::TWindow::TFactory factory;
  };
  const Class classes[8] = {
      {SWT_WIN_ANIMATION_ID, SWT_WIN_ANIMATION_FACTORY}, {SWT_TEXT_EDIT_ID, SWT_TEXT_EDIT_FACTORY},
      {SWT_CUSTOM_BUTTON_ID, SWT_CUSTOM_BUTTON_FACTORY}, {SWT_OPTIONS_DIALOG_ID, SWT_OPTIONS_DIALOG_FACTORY},
      {SWT_TRANSITION_ID, SWT_TRANSITION_FACTORY},       {SWT_WINDOW_MOVE_ID, SWT_WINDOW_MOVE_FACTORY},
      {SWT_CUSTOM_TEXT_ID, SWT_CUSTOM_TEXT_FACTORY},     {SWT_CUSTOM_IMAGE_ID, SWT_CUSTOM_IMAGE_FACTORY},
  };
  for (int i = 0; i < 8; ++i) {
    if (!classes[i].classId) continue;
    // Scripts create a window by its type's class id, which the window
    // library turns into a window through the factory.
    QL51::TWindow::RegisterFactory(classes[i].classId(), classes[i].factory);
    application.registerWindowClass(kSwtFrameworkWindowClassNames[i], classes[i].classId());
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
