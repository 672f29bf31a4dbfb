// Frames kept under a dialog (TModalWindow::SetKeptWhenCovered,
// gl_frame_recorder.h): while nothing changes they are shown again from the
// picture kept, with every pixel as drawing them gives; a window that
// changes under the dialog, a picture filled anew, or the dialog itself
// changing is drawn anew. Frames nobody reads (unread_frame.h) are left
// undrawn on the display, and the frame read after them is the frame
// drawing every one gives, kept pictures made in unread frames among it.
#include <gtest/gtest.h>

#include <vector>

#include "iphone/render/gl_frame_recorder.h"
#include "iphone/render/unread_frame.h"
#include "window_fixture.h"
#include "zv/image_window.h"

namespace {

using QL51::TColor;
using QL51::TColor32;
using QL51::TGlFrameRecorder;
using QL51::TRect;
using QL51::TWindow;
using zvtest::TTestModal;
using zvtest::TTestWindow;

class KeptFramesTest : public zvtest::WindowFixture {
 protected:
  // The whole framebuffer, as GL holds it.
  std::vector<unsigned char> Frame() {
    std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  // A screen kept when covered: an opaque cover over all of it, a patch on
  // it, and a picture; and a dialog over it.
  void Build() {
    BuildFloor();
    BuildDialog();
  }
  void BuildFloor() {
    floor = Push("floor");
    floor->SetKeptWhenCovered(true);
    TTestWindow* cover = Add(floor, "cover", TRect(0, 0, kWidth, kHeight));
    cover->SetFill(TColor(0.8f, 0.2f, 0.2f, 1));
    cover->SetFlag(TWindow::kOpaque, true);
    patch = Add(floor, "patch", TRect(10, 10, 60, 60));
    patch->SetFill(TColor(0, 1, 0, 1));
    texture = SolidTexture(32, TColor32(0, 0, 255, 128), "kept_frames_picture");
    picture = new QL51::TImage(false);
    picture->SetTexture(texture, 1.0f);
    picture->SetWindowPos(200, 300);
    floor->AdoptChild(picture, true);
  }
  void BuildDialog() {
    dialog = Push("dialog", TRect(40, 100, 240, 200));
    TTestWindow* panel = Add(dialog, "panel", TRect(0, 0, 200, 100));
    panel->SetFill(TColor(0.9f, 0.9f, 0.6f, 1));
  }

  TGlFrameRecorder::TCounts Counts() const { return TGlFrameRecorder::Instance().Counts(); }

  TTestModal* floor = nullptr;
  TTestModal* dialog = nullptr;
  TTestWindow* patch = nullptr;
  QL51::TImage* picture = nullptr;
  boost::shared_ptr<QL51::TTexture> texture;
};

TEST_F(KeptFramesTest, AStillDialogOverAKeptScreenIsShownFromTheKeptFrameWithTheSamePixels) {
  Build();
  manager->DrawStack();
  const std::vector<unsigned char> drawn = Frame();
  const TGlFrameRecorder::TCounts before = Counts();
  // The second frame the same keeps it; the next ones show it.
  for (int i = 0; i < 4; ++i) manager->DrawStack();
  EXPECT_GE(Counts().whole, before.whole + 2) << "frames shown from the kept picture";
  EXPECT_EQ(Frame(), drawn) << "a kept frame differs from the frame drawn";
  EXPECT_EQ(Pixel(20, 20).value, TColor32(0, 255, 0, 255).value) << "the patch";
  EXPECT_EQ(Pixel(50, 150).value, TColor32(229, 229, 153, 255).value) << "the dialog";
}

TEST_F(KeptFramesTest, WhatChangesUnderTheDialogOrInItIsDrawnAnew) {
  Build();
  for (int i = 0; i < 4; ++i) manager->DrawStack();
  ASSERT_GT(Counts().whole, 0u);

  // A window under the dialog changes.
  patch->SetFill(TColor(1, 1, 0, 1));
  TGlFrameRecorder::TCounts before = Counts();
  manager->DrawStack();
  EXPECT_EQ(Counts().drawn, before.drawn + 1);
  EXPECT_EQ(Pixel(20, 20).value, TColor32(255, 255, 0, 255).value) << "the patch changed";

  // A picture under the dialog is filled anew: its window is the same.
  for (int i = 0; i < 3; ++i) manager->DrawStack();
  const std::vector<TColor32> red(32 * 32, TColor32(255, 0, 0, 255));
  QL51::TSurfaceTexture::FromTexture(texture)->SetPixels(red.data());
  manager->DrawStack();
  EXPECT_EQ(Pixel(210, 310).value, TColor32(255, 0, 0, 255).value) << "the picture's new pixels";

  // The dialog changes while the floor under it stays: the floor from its
  // kept picture, the dialog drawn.
  for (int i = 0; i < 3; ++i) manager->DrawStack();
  before = Counts();
  TTestWindow* mark = Add(dialog, "mark", TRect(10, 10, 20, 20));
  mark->SetFill(TColor(0, 0, 0, 1));
  manager->DrawStack();
  EXPECT_EQ(Counts().underlay, before.underlay + 1);
  EXPECT_EQ(Pixel(55, 115).value, TColor32(0, 0, 0, 255).value) << "the dialog's new mark";
  EXPECT_EQ(Pixel(20, 20).value, TColor32(255, 255, 0, 255).value) << "the floor from its kept picture";
}

// A dialog opening over a kept screen is still from its first frame: that
// frame is kept at once, and the second is shown from it with the same
// pixels instead of being drawn again.
TEST_F(KeptFramesTest, ADialogThatOpensStillIsShownFromItsPictureFromItsSecondFrame) {
  Build();
  floor->SetKeptWhenCovered(false);
  manager->DrawStack();
  floor->SetKeptWhenCovered(true);
  TGlFrameRecorder::TCounts before = Counts();
  manager->DrawStack();
  EXPECT_EQ(Counts().drawn, before.drawn + 1);
  EXPECT_EQ(Counts().kept, before.kept + 2) << "the underlay and the whole frame kept at its first frame";
  const std::vector<unsigned char> first = Frame();
  before = Counts();
  manager->DrawStack();
  EXPECT_EQ(Counts().whole, before.whole + 1) << "the second frame shown from the kept picture";
  EXPECT_EQ(Counts().drawn, before.drawn);
  EXPECT_EQ(Frame(), first);
}

// A screen kept ahead of a dialog (a floor standing still before its goal
// summary opens) is kept on its own: its still frames are shown from its
// picture, and so is it in the dialog's first frame, with the pixels drawing
// gives; alone and not kept ahead, it is drawn at every frame. The second
// dialog opens as the first.
TEST_F(KeptFramesTest, AScreenKeptAheadOfADialogIsShownFromItsPictureInTheDialogsFirstFrame) {
  BuildFloor();
  TGlFrameRecorder::TCounts before = Counts();
  for (int i = 0; i < 3; ++i) manager->DrawStack();
  EXPECT_EQ(Counts().whole, before.whole) << "a screen alone kept without being asked to";
  EXPECT_EQ(Counts().kept, before.kept);
  const std::vector<unsigned char> floorDrawn = Frame();
  std::vector<std::vector<unsigned char>> opened;
  for (int time = 0; time < 2; ++time) {
    floor->SetKeptAhead(true);
    before = Counts();
    for (int i = 0; i < 4; ++i) manager->DrawStack();
    EXPECT_GE(Counts().whole, before.whole + 2) << "still frames shown from the kept picture, time " << time;
    EXPECT_EQ(Frame(), floorDrawn) << "time " << time;
    BuildDialog();
    floor->SetKeptAhead(false);
    before = Counts();
    manager->DrawStack();
    EXPECT_EQ(Counts().underlay, before.underlay + 1) << "the dialog's first frame drew its floor, time " << time;
    EXPECT_EQ(Counts().drawn, before.drawn) << "time " << time;
    opened.push_back(Frame());
    manager->PopModal("dialog");
    for (int i = 0; i < 2; ++i) manager->DrawStack();
  }
  // The same stack drawn whole, nothing kept.
  BuildDialog();
  floor->SetKeptWhenCovered(false);
  manager->DrawStack();
  const std::vector<unsigned char> drawn = Frame();
  EXPECT_EQ(Pixel(20, 20).value, TColor32(0, 255, 0, 255).value) << "the floor's patch";
  EXPECT_EQ(Pixel(50, 150).value, TColor32(229, 229, 153, 255).value) << "the dialog";
  for (const std::vector<unsigned char>& frame : opened) EXPECT_EQ(frame, drawn);
}

// What the frame before drew last does not reach the frame recorded after
// it: a floor whose first drawing is a picture (a draw that names no colour
// of its own) is shown from its kept picture from the dialog's second frame
// on, although the frame before the dialog's first ended on the floor's
// fill and that first frame on the dialog's.
TEST_F(KeptFramesTest, AFloorThatStartsWithAPictureIsShownFromItsPictureFromTheDialogsSecondFrame) {
  floor = Push("floor");
  floor->SetKeptWhenCovered(true);
  texture = SolidTexture(32, TColor32(0, 0, 255, 255), "kept_frames_first_picture");
  picture = new QL51::TImage(false);
  picture->SetTexture(texture, 1.0f);
  floor->AdoptChild(picture, true);
  TTestWindow* cover = Add(floor, "cover", TRect(0, 0, kWidth, kHeight));
  cover->SetFill(TColor(0.8f, 0.2f, 0.2f, 1));
  cover->SetFlag(TWindow::kOpaque, true);
  patch = Add(floor, "patch", TRect(10, 10, 60, 60));
  patch->SetFill(TColor(0, 1, 0, 1));
  manager->DrawStack();
  dialog = Push("dialog", TRect(40, 100, 240, 200));
  Add(dialog, "panel", TRect(0, 0, 200, 100))->SetFill(TColor(0.9f, 0.9f, 0.6f, 1));
  manager->DrawStack();
  const std::vector<unsigned char> first = Frame();
  const TGlFrameRecorder::TCounts before = Counts();
  manager->DrawStack();
  EXPECT_EQ(Counts().drawn, before.drawn) << "the dialog's second frame drew its floor again";
  EXPECT_EQ(Counts().whole + Counts().underlay, before.whole + before.underlay + 1);
  EXPECT_EQ(Frame(), first);
  EXPECT_EQ(Pixel(20, 20).value, TColor32(0, 255, 0, 255).value) << "the floor's patch";
}

// What keeps changing is not copied at every frame: a dialog that changes
// at every frame over a still floor costs two copies of a frame, its floor
// shown from its kept picture all along.
TEST_F(KeptFramesTest, ADialogThatChangesEveryFrameIsCopiedTwiceAndItsFloorKept) {
  Build();
  for (int i = 0; i < 4; ++i) manager->DrawStack();
  ASSERT_GT(Counts().whole, 0u);
  const TGlFrameRecorder::TCounts before = Counts();
  TTestWindow* mark = Add(dialog, "mark", TRect(10, 10, 20, 20));
  mark->SetFill(TColor(0, 0, 0, 1));
  for (int i = 0; i < 5; ++i) {
    mark->SetWindowPos(10 + 10 * i, 10);
    manager->DrawStack();
    EXPECT_EQ(Pixel(55 + 10 * i, 115).value, TColor32(0, 0, 0, 255).value) << "the mark where it moved, frame " << i;
    if (i > 0) {
      EXPECT_EQ(Pixel(45 + 10 * i, 115).value, TColor32(229, 229, 153, 255).value) << "gone from where it was, frame " << i;
    }
  }
  EXPECT_EQ(Counts().underlay, before.underlay + 5) << "the floor from its kept picture";
  EXPECT_EQ(Counts().whole, before.whole);
  EXPECT_EQ(Counts().kept, before.kept + 2);
}

// A dialog that fills a picture as it draws (its pictures made as it opens)
// is drawn as it comes, but the floor under it is still shown from its kept
// picture.
TEST_F(KeptFramesTest, ADialogFillingAPictureAsItDrawsHasItsFloorFromTheKeptPicture) {
  Build();
  for (int i = 0; i < 4; ++i) manager->DrawStack();
  const boost::shared_ptr<QL51::TTexture> filled = SolidTexture(16, TColor32(0, 0, 0, 255), "kept_frames_filled");
  TTestWindow* filler = Add(dialog, "filler", TRect(0, 0, 1, 1));
  QL51::TImage* shown = new QL51::TImage(false);
  shown->SetTexture(filled, 1.0f);
  shown->SetWindowPos(100, 20);
  dialog->AdoptChild(shown, true);
  TColor32 fill(0, 0, 0, 255);
  filler->onDraw = [&] {
    const std::vector<TColor32> pixels(16 * 16, fill);
    QL51::TSurfaceTexture::FromTexture(filled)->SetPixels(pixels.data());
  };
  const TGlFrameRecorder::TCounts before = Counts();
  for (int i = 0; i < 4; ++i) {
    fill = i % 2 ? TColor32(255, 0, 0, 255) : TColor32(0, 0, 255, 255);
    manager->DrawStack();
    EXPECT_EQ(Pixel(145, 125).value, fill.value) << "the picture filled as the dialog drew, frame " << i;
    EXPECT_EQ(Pixel(20, 20).value, TColor32(0, 255, 0, 255).value) << "the floor's patch, frame " << i;
  }
  EXPECT_EQ(Counts().interrupted, before.interrupted + 4);
  EXPECT_EQ(Counts().underlay, before.underlay + 4) << "the floor from its kept picture";
  EXPECT_EQ(Counts().whole, before.whole);
}

// A picture is read unfiltered where it is drawn texel for pixel and
// filtered where it is scaled: its storage's filter changes twice a frame,
// the same way every frame, and the frame is still kept.
TEST_F(KeptFramesTest, APictureDrawnTexelForPixelAndScaledInEveryFrameIsStillKept) {
  Build();
  QL51::TImage* scaled = new QL51::TImage(false);
  scaled->SetTexture(texture, 2.0f);
  scaled->SetWindowPos(300, 200);
  floor->AdoptChild(scaled, true);
  for (int i = 0; i < 3; ++i) manager->DrawStack();
  const TGlFrameRecorder::TCounts before = Counts();
  for (int i = 0; i < 3; ++i) manager->DrawStack();
  EXPECT_EQ(Counts().whole, before.whole + 3) << "frames shown from the kept picture";
  EXPECT_EQ(Counts().drawn, before.drawn);
}

TEST_F(KeptFramesTest, AScreenNotKeptWhenCoveredIsDrawnEveryFrame) {
  Build();
  floor->SetKeptWhenCovered(false);
  const TGlFrameRecorder::TCounts before = Counts();
  for (int i = 0; i < 4; ++i) manager->DrawStack();
  EXPECT_EQ(Counts().whole, before.whole);
  EXPECT_EQ(Counts().underlay, before.underlay);
  EXPECT_EQ(Counts().drawn, before.drawn) << "nothing recorded";
}

// Unread frames, over a screen drawn every frame and over one kept under its
// dialog: the read frame after them is the frame drawn, the first time, after
// a change under the dialog and after one in it; a screen drawn every frame
// leaves the display as it was while unread.
TEST_F(KeptFramesTest, TheFrameReadAfterUnreadFramesIsTheFrameDrawn) {
  const TColor32 green(0, 255, 0, 255), yellow(255, 255, 0, 255), black(0, 0, 0, 255);
  const TColor32 magenta(255, 0, 255, 255), dialogColour(229, 229, 153, 255);
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "kept when covered" : "drawn every frame");
    Build();
    floor->SetKeptWhenCovered(kept);
    manager->DrawStack();
    const std::vector<unsigned char> drawn = Frame();
    for (int step = 0; step < 3; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      if (step == 1) patch->SetFill(TColor(1, 1, 0, 1));
      if (step == 2) Add(dialog, "mark", TRect(10, 10, 20, 20))->SetFill(TColor(0, 0, 0, 1));
      // The display in another colour, GL's state as the engine left it.
      const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
      glDisable(GL_SCISSOR_TEST);
      glClearColor(1, 0, 1, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      if (scissored) glEnable(GL_SCISSOR_TEST);
      const TGlFrameRecorder::TCounts before = Counts();
      for (int i = 0; i < 5; ++i) {
        const QL51::TUnreadFrame unread(true);
        manager->DrawStack();
        if (!kept) EXPECT_GT(QL51::TUnreadFrame::LeftOut(), 0u) << "frame " << i;
      }
      if (kept) {
        EXPECT_GE(Counts().whole, before.whole + 3) << "unread frames shown from the picture kept in one";
      } else {
        EXPECT_EQ(Pixel(20, 20).value, magenta.value) << "an unread frame drew the display";
        EXPECT_EQ(Pixel(50, 150).value, magenta.value) << "an unread frame drew the display";
      }
      const TGlFrameRecorder::TCounts read = Counts();
      manager->DrawStack();
      if (kept) EXPECT_EQ(Counts().whole, read.whole + 1) << "the read frame shown from the kept picture";
      EXPECT_EQ(Pixel(20, 20).value, (step ? yellow : green).value) << "the patch";
      EXPECT_EQ(Pixel(50, 150).value, dialogColour.value) << "the dialog";
      EXPECT_EQ(Pixel(55, 115).value, (step == 2 ? black : dialogColour).value) << "the dialog's mark";
      if (step == 0) EXPECT_EQ(Frame(), drawn) << "the read frame differs from the frame drawn";
    }
    manager->PopModal("floor");
  }
}

}  // namespace
