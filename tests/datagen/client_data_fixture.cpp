/*
 * Puts freshly written client files in a temporary folder and points the global file and shape
 * managers at instances the fixture owns, keeping the previous pointers for TearDown.
 */
#include "client_data_fixture.h"

#include "datagen/data_set.h"
#include "files/components.h"
#include "render/components.h"

using namespace datagen;

void ClientDataFixture::SetUp() {
  folder_ = std::make_unique<TempGameFolder>();
  ASSERT_TRUE(WriteClientFiles(folder_->Path() + "/Data"));
  files_ = std::make_unique<FileManager>();
  previousFiles_ = gFileManager;
  gFileManager = files_.get();
  shapes_ = std::make_unique<ShapeManager>(ShapeManager::Empty{});
  ASSERT_TRUE(shapes_->Load("Data/Data03"));
  previousShapes_ = gShapeManager;
  gShapeManager = shapes_.get();
}

void ClientDataFixture::TearDown() {
  // The globals are switched back first, so neither is left pointing at a destroyed manager.
  gShapeManager = previousShapes_;
  gFileManager = previousFiles_;
  shapes_.reset();
  files_.reset();
  folder_.reset();
}
