#pragma once
// The commands of mirune-tool. Each takes the arguments after its name and returns the exit
// status; `help` texts are printed by mirune_tool.cpp.

#include <string>
#include <vector>

namespace mirune::tool {

using Arguments = std::vector<std::string>;

int script_command(const Arguments& args);    // script SOURCE.txt OUTDIR
int unscript_command(const Arguments& args);  // unscript scene00.bdt indexw.dat
int picture_command(const Arguments& args);   // picture IN.png OUT.{bmp,BBM,zbm}
int topng_command(const Arguments& args);     // topng IN.{bmp,BBM,zbm} OUT.png
int save_command(const Arguments& args);      // save mirune.sav

}  // namespace mirune::tool
