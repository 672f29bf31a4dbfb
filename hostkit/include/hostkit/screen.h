// The device screen: its size in points and its scale, and the native window
// that stands for it on the desktop (made on first use, hidden until shown,
// sized to the screen in pixels). Presenting a frame swaps the window's
// buffers; for the application's own frames it also steps the virtual clock,
// keeps the frame limit, paces to the frame rate when no vertical blank does,
// and keeps the frame for the screenshot when one is asked for.
//
// With no display (no DISPLAY or WAYLAND_DISPLAY and no SDL_VIDEODRIVER) the
// screen is headless: SDL's offscreen driver with Mesa's software renderer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hostkit/frame_pacer.h"
#include "hostkit/geometry.h"

struct SDL_Window;

namespace hostkit {

class Image;

class Screen {
 public:
  static Screen& Main();

  // In points, origin (0, 0), from the settings.
  Rect Bounds() const;
  float Scale() const;

  // Starts the video system; false (with a diagnostic) when no driver works.
  bool StartVideo();
  bool IsHeadless() const { return mHeadless; }

  // The native window, made hidden at the screen's pixel size on first use;
  // null when video cannot start.
  SDL_Window* NativeWindow();
  // The drawable's size in pixels (the screen's pixel size before the window
  // exists).
  Size DrawableSize() const;
  // Makes the drawable the given size in pixels and answers the size it has.
  Size ResizeDrawable(int width, int height);
  void Show();
  void SetTitle(const std::string& title);

  // Presents what the current GL context drew into the default framebuffer.
  // applicationFrame: a frame of the application rather than hostkit's own
  // drawing (the splash).
  void Present(bool applicationFrame);
  uint64_t PresentedFrames() const { return mFrames; }
  // Asked by the application as it starts drawing a frame: whether anybody
  // will read it. A frame is read on a screen that shows it, when it is
  // kept as a screenshot, and when it is the run's last as far as the frame
  // limit and scripted input tell. Always true unless unread frames are
  // left undrawn (HOSTKIT_DRAW_UNREAD=0); an application that is answered
  // false may leave out the frame's drawing, and the frame is then not read
  // back: a run that ends on it otherwise (a signal, its own end) writes no
  // screenshot.
  bool FrameRead();
  // Draws the image over the whole drawable and presents it (the splash);
  // nothing without a current GL context.
  void ShowImage(const Image& image);

  // A rectangle of a native view laid over the application's drawing, in
  // pixels from the drawable's top left, and its colour (0xRRGGBB).
  struct OverlayRect {
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t rgb = 0;
  };
  using OverlaySource = std::function<std::vector<OverlayRect>(Size drawable)>;
  // The views of another framework that lie over the application's GL view
  // (the ad network's banners and full-screen ads): the rectangles the
  // source gives are painted, in order, over every application frame before
  // it is kept or shown. One source; an empty one clears it.
  void SetOverlaySource(OverlaySource source) { mOverlaySource = std::move(source); }
  const OverlaySource& GetOverlaySource() const { return mOverlaySource; }
  // The system's own views (its alerts), painted over everything else.
  void SetSystemOverlaySource(OverlaySource source) { mSystemOverlaySource = std::move(source); }
  const OverlaySource& GetSystemOverlaySource() const { return mSystemOverlaySource; }

  // Whether presenting waits for the display's vertical blank: set when the
  // swap interval is taken, cleared when the frames presented show that it
  // does not (see FramePacer).
  bool HasVsync() const { return mPacer.TrustsVsync(); }
  void SetVsync(bool active);

  // The window goes; the next use makes a new one. Frame count restarts.
  void Close();

 private:
  Screen() = default;
  void Pace();
  void PaintOverlay(Size drawable);

  bool mVideoStarted = false;
  bool mHeadless = false;
  SDL_Window* mWindow = nullptr;
  uint64_t mFrames = 0;
  // The frame being drawn was answered unread (FrameRead).
  bool mFrameUnread = false;
  FramePacer mPacer;
  OverlaySource mOverlaySource;
  OverlaySource mSystemOverlaySource;
};

}  // namespace hostkit
