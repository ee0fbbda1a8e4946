/*
 * Points a machine at one constant set of hooks that lives as long as the program.
 */
#include "lang/install_language.h"

#include "lang/macro_definition.h"
#include "lang/names.h"
#include "vm/language_hooks.h"

namespace pixmuta::lang {
namespace {

const vm::LanguageHooks kLanguageHooks{&ReservedNameClass, &DefineMacro};

}  // namespace

void InstallLanguage(vm::Machine& machine) { machine.language = &kLanguageHooks; }

}  // namespace pixmuta::lang
