// wx's base library (the settings file) wants an application object.
#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxInitializer initializer;
  if (!initializer.IsOk()) return 1;
  return RUN_ALL_TESTS();
}
