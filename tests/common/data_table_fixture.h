#pragma once
// A temporary program folder for the data table loaders: files written under Data\, the
// message boxes recorded, and an error log of its own in the folder.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/message_box_recorder.h"
#include "common/temp_folder.h"
#include "platform/files.h"
#include "support/UG_StaticErrorLogProcess.h"

namespace testing_support {

class DataTableTest : public ::testing::Test {
 protected:
  DataTableTest() : folder_(true), title_(platform::ApplicationTitle()) {
    platform::SetApplicationTitle("client");
    ErrorLog = &log_;
  }
  ~DataTableTest() override {
    ErrorLog = nullptr;
    platform::SetApplicationTitle(title_);
  }

  void WriteData(std::string_view name, std::string_view bytes) {
    folder_.Write("Data/" + std::string(name), bytes);
  }
  // What the error log holds so far.
  std::string Logged() const { return folder_.Read("ErrorLog/CLIENT-ErrLogs001.txt"); }

  TempFolder folder_;
  MessageBoxRecorder boxes_;
  TErrorLog log_;

 private:
  std::string title_;
};

}  // namespace testing_support
