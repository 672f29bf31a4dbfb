/*
 * Replaces the window's drawing with an empty 2D pass, calling End2d() only after a Begin2d() that
 * succeeded, so no picture of its own appears.
 */
#include "gui/wnd_transition_still.h"

#include "zv/renderer.h"

ZV_IMPLEMENT_IDENTITY(wndTransitionStill, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndTransitionStillDynamicCreate))

QL51::TWindow* wndTransitionStillDynamicCreate() { return new wndTransitionStill(); }

void wndTransitionStill::Draw() {
  QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
  if (renderer && renderer->Begin2d()) renderer->End2d();
}
