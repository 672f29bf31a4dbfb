// A thread-local integer slot, and the engine's thread numbers kept in one:
// the main thread takes number 0 at start-up, each worker started through
// TThread takes the next number, and a thread that never took one reads 0.
// Code that must run on the main thread tests zvThreadId() for 0.
#pragma once

namespace QL51 {

class TZvTLSData;

class TZvTLS {
 public:
  TZvTLS();
  virtual ~TZvTLS();
  TZvTLS(const TZvTLS&) = delete;
  TZvTLS& operator=(const TZvTLS&) = delete;

  // The calling thread's value; 0 when it never set one.
  int GetValue() const;
  void SetValue(int value);

 private:
  TZvTLSData* mData;
};

// The slot holding the thread numbers, created on first use and kept until
// process exit.
TZvTLS& zvGetThreadIdTLS();
// Gives the calling thread the next engine thread number.
void zvSetThreadId();
int zvThreadId();

}  // namespace QL51
