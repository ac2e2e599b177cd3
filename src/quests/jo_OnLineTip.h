#pragma once
// The on-line tips window: help topics from txt\hotkeyt.txt, each with its lines of
// txt\hotkeye.txt; and the staff window that changes task counters and marks on the client
// alone, to try the task window out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quests/jo_TaskView.h"
#include "ui/se_UI.h"

// The two tip files as read: a topic line is its first text line (three digits, 1-based),
// a separator and its title; every text line loses its first four characters.
struct TTipBook {
  std::vector<uint16_t> Starts;
  std::vector<std::string> Titles;
  std::vector<std::string> Lines;

  void Parse(std::string_view topics, std::string_view texts);
  // The lines of topic `t`, up to the line before the next topic's start; none for a topic
  // that does not exist or starts at 0 or past the last line.
  std::vector<std::string> TopicLines(int t) const;
};

// Lines of a text file: split at CR LF, LF or CR; a last line without an end counts.
std::vector<std::string> TextFileLines(std::string_view bytes);

class Tjo_OnLineTip : public TSe_Form {
 public:
  Tjo_OnLineTip();
  ~Tjo_OnLineTip() override;

  // Reads the two files from the program folder (a missing file reads as empty).
  void LoadFiles();
  void SetBook(TTipBook book);
  void ShowTopic(int t);
  void BackToTopics();
  void PrevTopicPage();
  void NextTopicPage();
  void ToggleVisible();

  TTipBook Book;
  Tjo_SelectText* TopicList = nullptr;
  TSe_SelectTextPlus* TextBox = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  std::vector<TSe_GrBasic*> TopicPageControls;
  std::vector<TSe_GrBasic*> ReadingControls;
  bool Reading = false;
  std::string PageLabel;

 private:
  void UpdatePageLabel();
};

class Tjo_GetTask : public TSe_Form {
 public:
  Tjo_GetTask();
  ~Tjo_GetTask() override;

  // The editors' texts in decimal; a text that is not one stops the action there.
  void AddSteps();
  void RemoveSteps();

  std::string IdText = "10001";
  std::string StepsText = "0";
  std::string MarkText = "0";
};

extern Tjo_OnLineTip* jo_OnLineTip;
extern Tjo_GetTask* jo_GetTask;

// The loader's makers of both windows.
void InstallTipWindows();
