#include "zv/window_manager.h"
#include "main/zv_callbacks.h"

void zvUpdate(float) {
  if (QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance()) windows->Update();
}
