#pragma once
// The commands of mirune-tool. Each takes the arguments after its name and returns the exit
// status; `help` texts are printed by mirune_tool.cpp.

#include <string>
#include <vector>

namespace mirune::tool {

using Arguments = std::vector<std::string>;

int script_command(const Arguments& args);    // script SOURCE.txt OUTDIR [--pictures DIR]
int unscript_command(const Arguments& args);  // unscript scene00.bdt indexw.dat
int picture_command(const Arguments& args);  // picture IN.png OUT.{bmp,BBM,zbm} | picture info FILE
int topng_command(const Arguments& args);    // topng IN.{bmp,BBM,zbm} OUT.png
int save_command(const Arguments& args);     // save [--json] mirune.sav | save remap ...
int lz_command(const Arguments& args);       // lz pack IN OUT | lz unpack IN OUT
int text_command(const Arguments& args);     // text export ... | text import ...

}  // namespace mirune::tool
