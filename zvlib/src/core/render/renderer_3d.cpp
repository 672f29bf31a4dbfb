// The renderer's 3D block: drawing through the current effect's passes
// under the caller's matrices, between two 2D blocks that never see it.
#include "core/render/renderer_data.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/effect.h"
#include "zv/renderer.h"
#include "zv/renderer_impl.h"

namespace QL51 {

bool TRenderer::Begin3d() {
  if (mData->mIn3d) {
    zvWriteDbg("Begin3d called when already in Begin3d state");
    return false;
  }
  if (mData->mIn2d) {
    zvWriteDbg("Begin3d called inside a Begin2d block");
    return false;
  }
  if (!mData->mDrawing && !mData->mInRenderTarget) {
    zvWriteError("Calling Begin3d outside of a BeginDraw or BeginRenderTarget block!");
    return false;
  }
  mData->Flush();
  TRendererData::T3dBlockStart& start = mData->m3dBlockStart;
  mImpl->GetWorldMatrix(&start.world);
  mImpl->GetViewMatrix(&start.view);
  mImpl->GetProjectionMatrix(&start.projection);
  start.worldIs2dIdentity = mData->mWorldIs2dIdentity;
  start.viewIs2dIdentity = mData->mViewIs2dIdentity;
  start.projectionIs2d = mData->m2dProjectionSet;
  start.viewport = mImpl->GetViewport();
  mData->mIn3d = true;
  return true;
}

void TRenderer::End3d() {
  if (!mData->mIn3d) {
    zvWriteDbg("End3d called when not in Begin3d state");
    return;
  }
  if (!mData->mDrawing && !mData->mInRenderTarget) {
    zvWriteError("Calling End3d after EndDraw or EndRenderTarget!");
  }
  mData->Flush();
  mData->mIn3d = false;
  // The state a 3D effect leaves that 2D effects do not set themselves, and
  // the depth and culling state that fills outside any block rely on.
  mImpl->SetShadeMode(TRenderState::kSmooth);
  for (unsigned int light = 0; light < unsigned(T3dEffect::kLightCount); ++light) mImpl->SetLight(light, nullptr);
  mImpl->SetZBufferTest(false);
  mImpl->SetZBufferWrite(false);
  mImpl->SetCullMode(TEffect::kCullNone);
  // Matrices go back only when the block changed them, so that the 2D flags
  // that vouch for them hold again.
  const TRendererData::T3dBlockStart& start = mData->m3dBlockStart;
  if (GetWorldMatrix() != start.world) mImpl->SetWorldMatrix(start.world);
  if (GetViewMatrix() != start.view) mImpl->SetViewMatrix(start.view);
  if (GetProjectionMatrix() != start.projection) mImpl->SetProjectionMatrix(start.projection);
  mData->mWorldIs2dIdentity = start.worldIs2dIdentity;
  mData->mViewIs2dIdentity = start.viewIs2dIdentity;
  // The pixel projection belongs to the viewport it was made for.
  mData->m2dProjectionSet = start.projectionIs2d && mImpl->GetViewport() == start.viewport;
}

bool TRenderer::In3d() const { return mData->mIn3d; }

}  // namespace QL51
