// box_pack: reads the sizes of a container, a box and an item from
// "input.txt" and writes the largest number of items the container takes
// to "output.txt".

#ifndef BOXPACK_BOX_PACK_H_
#define BOXPACK_BOX_PACK_H_

namespace boxpack {

// The whole program, in strict mode; ends through ExitProgram or RunError.
// REQUIRES: common::StartProgram(kStrict) has been called.
[[noreturn]] void RunBoxPack();

}  // namespace boxpack

#endif  // BOXPACK_BOX_PACK_H_
