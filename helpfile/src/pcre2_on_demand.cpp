// SPDX-License-Identifier: MIT
// The PCRE2 entry points text_pattern.cpp calls, each opening the library on the first call of
// any of them: a start that compiles no pattern (every first screen) never loads it. Loading it
// with the program was a tenth of the time to the first screen of a small file (bench: first
// screen of docs/ZAVO2.TXT against less). The header gives every signature, so a wrapper that
// differed from the library's function would not compile.

#define PCRE2_CODE_UNIT_WIDTH 8
#include <dlfcn.h>
#include <pcre2.h>

#include <cstdio>
#include <cstdlib>

namespace {

void* Library() {
  static void* const library = [] {
    void* opened = dlopen(ZAVO_PCRE2_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (opened == nullptr) {
      // The package depends on this very library: only a broken installation gets here.
      const char* why = dlerror();
      std::fprintf(stderr, "zavo: cannot load the pattern library: %s\n", why != nullptr ? why : ZAVO_PCRE2_SONAME);
      std::abort();
    }
    return opened;
  }();
  return library;
}

template <typename F>
F Entry(const char* name) {
  void* entry = dlsym(Library(), name);
  if (entry == nullptr) {
    std::fprintf(stderr, "zavo: %s has no %s\n", ZAVO_PCRE2_SONAME, name);
    std::abort();
  }
  return reinterpret_cast<F>(entry);
}

}  // namespace

// The library's own names (the header's macros add the code unit width).
#define ZAVO_PCRE2_TEXT(x) #x
#define ZAVO_PCRE2_NAME(x) ZAVO_PCRE2_TEXT(x)
#define ZAVO_PCRE2_ENTRY(fn) static const auto call = Entry<decltype(&(fn))>(ZAVO_PCRE2_NAME(fn))

// Hidden, so that the library's own calls of these names never come back here.
extern "C" {
#pragma GCC visibility push(hidden)

pcre2_compile_context* pcre2_compile_context_create(pcre2_general_context* g) {
  ZAVO_PCRE2_ENTRY(pcre2_compile_context_create);
  return call(g);
}

void pcre2_compile_context_free(pcre2_compile_context* c) {
  ZAVO_PCRE2_ENTRY(pcre2_compile_context_free);
  call(c);
}

int pcre2_set_character_tables(pcre2_compile_context* c, const uint8_t* tables) {
  ZAVO_PCRE2_ENTRY(pcre2_set_character_tables);
  return call(c, tables);
}

int pcre2_set_newline(pcre2_compile_context* c, uint32_t newline) {
  ZAVO_PCRE2_ENTRY(pcre2_set_newline);
  return call(c, newline);
}

pcre2_match_context* pcre2_match_context_create(pcre2_general_context* g) {
  ZAVO_PCRE2_ENTRY(pcre2_match_context_create);
  return call(g);
}

void pcre2_match_context_free(pcre2_match_context* m) {
  ZAVO_PCRE2_ENTRY(pcre2_match_context_free);
  call(m);
}

pcre2_code* pcre2_compile(PCRE2_SPTR pattern, PCRE2_SIZE length, uint32_t options, int* error, PCRE2_SIZE* errorOffset,
                          pcre2_compile_context* c) {
  ZAVO_PCRE2_ENTRY(pcre2_compile);
  return call(pattern, length, options, error, errorOffset, c);
}

void pcre2_code_free(pcre2_code* code) {
  ZAVO_PCRE2_ENTRY(pcre2_code_free);
  call(code);
}

pcre2_match_data* pcre2_match_data_create_from_pattern(const pcre2_code* code, pcre2_general_context* g) {
  ZAVO_PCRE2_ENTRY(pcre2_match_data_create_from_pattern);
  return call(code, g);
}

int pcre2_match(const pcre2_code* code, PCRE2_SPTR subject, PCRE2_SIZE length, PCRE2_SIZE start, uint32_t options,
                pcre2_match_data* data, pcre2_match_context* m) {
  ZAVO_PCRE2_ENTRY(pcre2_match);
  return call(code, subject, length, start, options, data, m);
}

void pcre2_match_data_free(pcre2_match_data* data) {
  ZAVO_PCRE2_ENTRY(pcre2_match_data_free);
  call(data);
}

PCRE2_SIZE* pcre2_get_ovector_pointer(pcre2_match_data* data) {
  ZAVO_PCRE2_ENTRY(pcre2_get_ovector_pointer);
  return call(data);
}

int pcre2_jit_compile(pcre2_code* code, uint32_t options) {
  ZAVO_PCRE2_ENTRY(pcre2_jit_compile);
  return call(code, options);
}

pcre2_jit_stack* pcre2_jit_stack_create(PCRE2_SIZE start, PCRE2_SIZE max, pcre2_general_context* g) {
  ZAVO_PCRE2_ENTRY(pcre2_jit_stack_create);
  return call(start, max, g);
}

void pcre2_jit_stack_assign(pcre2_match_context* m, pcre2_jit_callback callback, void* data) {
  ZAVO_PCRE2_ENTRY(pcre2_jit_stack_assign);
  call(m, callback, data);
}

void pcre2_jit_stack_free(pcre2_jit_stack* stack) {
  ZAVO_PCRE2_ENTRY(pcre2_jit_stack_free);
  call(stack);
}

int pcre2_get_error_message(int error, PCRE2_UCHAR* buffer, PCRE2_SIZE size) {
  ZAVO_PCRE2_ENTRY(pcre2_get_error_message);
  return call(error, buffer, size);
}

const uint8_t* pcre2_maketables(pcre2_general_context* g) {
  ZAVO_PCRE2_ENTRY(pcre2_maketables);
  return call(g);
}

void pcre2_maketables_free(pcre2_general_context* g, const uint8_t* tables) {
  ZAVO_PCRE2_ENTRY(pcre2_maketables_free);
  call(g, tables);
}

#pragma GCC visibility pop
}  // extern "C"
