// The whole of box_pack as one routine, called by its main and by the
// in-process tests; box_pack.cc describes what the program does.

#ifndef BOXPACK_BOX_PACK_H_
#define BOXPACK_BOX_PACK_H_

namespace boxpack {

// The whole program, in strict mode; ends through ExitProgram or RunError.
// REQUIRES: common::StartProgram(Strict) has been called.
[[noreturn]] void RunBoxPack();

}  // namespace boxpack

#endif  // BOXPACK_BOX_PACK_H_
