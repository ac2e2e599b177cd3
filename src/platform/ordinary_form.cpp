#include "platform/ordinary_form.h"

#include <utility>

namespace platform {
namespace {

FormAnswerer& Answerer() {
  static FormAnswerer answerer;
  return answerer;
}

std::function<void()>& Idle() {
  static std::function<void()> idle;
  return idle;
}

int Reply(FormReply reply, const OrdinaryForm& form) {
  const int count = static_cast<int>(form.buttons.size());
  if (reply == FormReply::kClose || count == 0) return kFormClosed;
  if (reply == FormReply::kLastButton) return count - 1;
  return form.defaultButton >= 0 && form.defaultButton < count ? form.defaultButton : kFormClosed;
}

}  // namespace

int ShowModalForm(OrdinaryForm& form) {
  // A copy, so an answerer that installs another one while it runs stays alive.
  const FormAnswerer answerer = Answerer();
  if (!answerer) return Reply(FormReply::kDefaultButton, form);
  const int answer = answerer(form);
  const bool valid = answer >= 0 && answer < static_cast<int>(form.buttons.size());
  return valid ? answer : kFormClosed;
}

FormAnswerer SetFormAnswerer(FormAnswerer answerer) {
  return std::exchange(Answerer(), std::move(answerer));
}

FormAnswerer ImmediateAnswerer(FormReply reply) {
  return [reply](OrdinaryForm& form) { return Reply(reply, form); };
}

bool FormReplyOfText(const std::string& text, FormReply& reply) {
  if (text.empty() || text == "ok") {
    reply = FormReply::kDefaultButton;
  } else if (text == "no") {
    reply = FormReply::kLastButton;
  } else if (text == "close") {
    reply = FormReply::kClose;
  } else {
    return false;
  }
  return true;
}

void SetModalIdle(std::function<void()> idle) {
  Idle() = std::move(idle);
}

void RunModalIdle() {
  const std::function<void()> idle = Idle();
  if (idle) idle();
}

}  // namespace platform
