#pragma once
// Starting and stopping the engine, in the one place the program does it:
// the fetch layer first, then the default save filter record; stopping
// goes the other way. Stop does nothing when Start did not run.
class CEngineRun {
 public:
  CEngineRun() = default;
  ~CEngineRun();
  CEngineRun(const CEngineRun&) = delete;
  CEngineRun& operator=(const CEngineRun&) = delete;

  void Start();
  void Stop();
  bool IsStarted() const { return started_; }

 private:
  bool started_ = false;
};
