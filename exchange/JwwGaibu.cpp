// stub: replaced by the module's implementation
#include "exchange/JwwGaibu.h"

TJGdata::TJGdata() { DataInit(); }
TJGdata::~TJGdata() { DataFree(); }

void TJGdata::DataInit() {
}

void TJGdata::DataFree() {
}

void TJGdata::SetEntNo(int a_yn, int a_no) {
  (void)a_yn;
  (void)a_no;
}

void TJGdata::SetEntAttr(TJwwEntAttr& at) const {
  (void)at;
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) {
  (void)a1;
  (void)a2;
}

int TJGdata::GetColorDisp(int col) {
  (void)col;
  return 0;
}

bool TJGdata::OpenTempFile(const std::u16string& fn) {
  (void)fn;
  return false;
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
  (void)fn;
  return false;
}

int TJGdata::GetColNo(int col) const {
  (void)col;
  return 0;
}

int TJGdata::GetLtpNo(int ltp) const {
  (void)ltp;
  return 0;
}
