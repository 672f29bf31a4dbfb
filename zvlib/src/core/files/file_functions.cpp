// The C-style functions over file handles. A null handle behaves as an empty
// one.
#include "zv/file.h"

using QL51::TFile;

extern "C" {

TFile* zv_open(const char* name, int mode) {
  if (!name) return nullptr;
  return QL51::zv_open(QL51::str(name), static_cast<QL51::_eFileMode>(mode));
}

void zv_close(TFile* file) { delete file; }

unsigned long zv_read(TFile* file, void* buffer, unsigned long count) {
  return file ? file->Read(buffer, count) : 0;
}

unsigned long zv_write(TFile* file, const void* buffer, unsigned long count) {
  return file ? file->Write(buffer, count) : 0;
}

void zv_seek(TFile* file, long offset, int origin) {
  if (file) file->Seek(offset, static_cast<QL51::_eFileSeek>(origin));
}

long zv_tell(TFile* file) { return file ? file->Tell() : -1; }

int zv_eof(TFile* file) { return !file || file->AtEOF() ? 1 : 0; }

char* zv_gets(TFile* file, char* buffer, int size) {
  if (!buffer || size < 1) return nullptr;
  int stored = 0;
  bool readFailed = false;
  while (stored < size - 1) {
    unsigned char byte = 0;
    if (zv_read(file, &byte, 1) != 1) {
      readFailed = true;
      break;
    }
    buffer[stored++] = static_cast<char>(byte);
    if (byte == '\n') break;
    if (byte == '\r') {
      unsigned char next = 0;
      if (zv_read(file, &next, 1) == 1) {
        if (next == '\n') {
          buffer[stored - 1] = '\n';
        } else {
          zv_seek(file, -1, QL51::eFileSeekCurrent);
        }
        break;
      }
    }
  }
  buffer[stored] = '\0';
  // A last line without a line end, or one read from a backend that reports
  // its end with the last byte, is still a line.
  if (stored == 0 && (readFailed || zv_eof(file))) return nullptr;
  return buffer + stored;
}

int zv_getc(TFile* file) {
  if (zv_eof(file)) return -1;
  unsigned char byte = 0;
  if (zv_read(file, &byte, 1) != 1) return -1;
  return byte;
}

void zv_ungetc(TFile* file, int /*c*/) {
  if (file) file->Unget();
}

int zv_exists(const char* name) { return name && TFile::Exists(QL51::str(name)) ? 1 : 0; }

int zv_error(TFile* file) { return !file || !file->IsValid() ? 1 : 0; }

}  // extern "C"
