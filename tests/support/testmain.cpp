// Entry of every GoogleTest program: a core application object (paths, text
// codecs and processes need one) and a private HOME for the whole run, so a
// test that forgets its own TTempHome still cannot touch the real user folder.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "support/temphome.h"

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  Vantaro::Tests::TTempHome home;
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
