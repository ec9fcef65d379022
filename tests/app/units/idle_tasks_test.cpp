// The hook and idle-task lists: insertion orders, hook dispatch, idle
// passes, and deferred deletion in the pass and exactly once at the end.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/idle_tasks.h"

namespace {

// Deletions by name, in order.
std::vector<std::string>& Deleted() {
  static std::vector<std::string> deleted;
  return deleted;
}

class NamedTask : public CIdleTask {
 public:
  NamedTask(std::string name, int mode, bool flagged, std::vector<std::string>* ran = nullptr)
      : CIdleTask(mode, flagged), name_(std::move(name)), ran_(ran) {}
  ~NamedTask() override { Deleted().push_back(name_); }
  bool OnIdle(long) override {
    if (ran_) ran_->push_back(name_);
    if (endNow) DeleteLater(this);
    return wantsMore;
  }
  bool endNow = false;
  bool wantsMore = false;

 private:
  std::string name_;
  std::vector<std::string>* ran_;
};

class NamedHook : public CMessageHook {
 public:
  NamedHook(std::string name, wxEventType message, bool consumes, std::vector<std::string>* saw)
      : CMessageHook(message), name_(std::move(name)), consumes_(consumes), saw_(saw) {}
  ~NamedHook() override { Deleted().push_back(name_); }
  bool Handle(wxEvent&) override {
    saw_->push_back(name_);
    return consumes_;
  }

 private:
  std::string name_;
  bool consumes_;
  std::vector<std::string>* saw_;
};

class Deletable : public wxObject {
 public:
  explicit Deletable(std::string name) : name_(std::move(name)) {}
  ~Deletable() override { Deleted().push_back(name_); }

 private:
  std::string name_;
};

std::vector<std::string> Order(CHookNode** list, const std::map<const CHookNode*, std::string>& names) {
  std::vector<std::string> order;
  for (CHookNode* node = *list; node; node = node->Next()) order.push_back(names.at(node));
  return order;
}

class HookLists : public ::testing::Test {
 protected:
  void SetUp() override { Deleted().clear(); }
  void TearDown() override { DeleteHookLists(); }
};

TEST_F(HookLists, InsertionOrders) {
  // A mode-0 node stands in for the leading run that mode 2 goes behind.
  struct Case {
    std::vector<int> modes;  // nodes made in this order, named a, b, c, ...
    std::vector<std::string> order;
  } cases[] = {
      {{1, 2, 2}, {"c", "b", "a"}},  // the deferred-delete task stays last
      {{2, 1, 2}, {"c", "a", "b"}},
      {{0, 2}, {"a", "b"}},
      {{0, 0, 2, 1}, {"b", "a", "c", "d"}},
      {{2, 0, 2}, {"b", "c", "a"}},
      {{1, 1}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    std::map<const CHookNode*, std::string> names;
    for (std::size_t i = 0; i < c.modes.size(); ++i) {
      const std::string name(1, char('a' + i));
      names[new NamedTask(name, c.modes[i], false)] = name;
    }
    EXPECT_EQ(Order(IdleTaskList(), names), c.order) << "case " << c.order.front();
    DeleteHookList(IdleTaskList());
    EXPECT_EQ(*IdleTaskList(), nullptr);
  }
}

TEST_F(HookLists, HooksSeeTheirMessagesNewestFirstUntilOneConsumes) {
  std::vector<std::string> saw;
  new NamedHook("size", wxEVT_SIZE, false, &saw);
  new NamedHook("every", 0, false, &saw);
  new NamedHook("paint, consuming", wxEVT_PAINT, true, &saw);
  struct Case {
    wxEventType type;
    bool consumed;
    std::vector<std::string> saw;
  } cases[] = {
      {wxEVT_SIZE, false, {"every", "size"}},
      {wxEVT_PAINT, true, {"paint, consuming"}},
      {wxEVT_IDLE, false, {"every"}},
  };
  for (const Case& c : cases) {
    saw.clear();
    wxCommandEvent event(c.type);
    EXPECT_EQ(DispatchMessageHooks(event), c.consumed);
    EXPECT_EQ(saw, c.saw);
  }
}

TEST_F(HookLists, IdlePassesRunFlaggedTasksOnlyWhenAsked) {
  std::vector<std::string> ran;
  new CDeferredDeleteTask;
  new NamedTask("plain", CHookNode::kBehindFront, false, &ran);
  auto* hungry = new NamedTask("flagged", CHookNode::kBehindFront, true, &ran);
  hungry->wantsMore = true;
  EXPECT_TRUE(RunIdleTasks(0, false));
  EXPECT_EQ(ran, (std::vector<std::string>{"flagged", "plain"}));
  ran.clear();
  hungry->wantsMore = false;
  EXPECT_FALSE(RunIdleTasks(0, true));
  EXPECT_EQ(ran, (std::vector<std::string>{"flagged"}));
}

TEST_F(HookLists, DeferredDeletionInThePassAndOnceAtTheEnd) {
  std::vector<std::string> ran;
  new CDeferredDeleteTask;
  auto* ending = new NamedTask("ends itself", CHookNode::kBehindFront, true, &ran);
  new NamedTask("stays", CHookNode::kBehindFront, true, &ran);
  DeleteLater(new Deletable("queued first"));
  ending->endNow = true;

  RunIdleTasks(0, false);
  // Deleted at the end of the same pass, in the order queued; the list
  // goes on without it.
  EXPECT_EQ(Deleted(), (std::vector<std::string>{"queued first", "ends itself"}));
  ran.clear();
  RunIdleTasks(0, false);
  EXPECT_EQ(ran, (std::vector<std::string>{"stays"}));

  // At the end: a task that queued itself and is still in the list, an
  // object queued twice, and the rest of both lists, each deleted once.
  Deleted().clear();
  std::vector<std::string> saw;
  new NamedHook("hook", 0, false, &saw);
  auto* late = new NamedTask("queued at the end", CHookNode::kBehindFront, true);
  DeleteLater(late);
  auto* twice = new Deletable("queued twice");
  DeleteLater(twice);
  DeleteLater(twice);
  DeleteHookLists();
  std::map<std::string, int> counts;
  for (const std::string& name : Deleted()) ++counts[name];
  EXPECT_EQ(counts, (std::map<std::string, int>{
                        {"queued at the end", 1}, {"queued twice", 1}, {"hook", 1}, {"stays", 1}}));
  EXPECT_EQ(*IdleTaskList(), nullptr);
  EXPECT_EQ(*MessageHookList(), nullptr);
  EXPECT_EQ(CDeferredDeleteTask::Instance(), nullptr);
}

}  // namespace
