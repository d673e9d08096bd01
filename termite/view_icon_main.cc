// termite_view_icon FILE: writes termite_view's icon (termite/view_icon.h)
// to FILE. The Windows build runs it to make the icon that it compiles
// into termite_view.exe.

#include <cstdio>
#include <string>
#include <vector>

#include "termite/view_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: termite_view_icon FILE\n");
    return 2;
  }
  std::vector<termite::IconPicture> pictures;
  for (int side : termite::IconSizes) pictures.push_back(termite::DrawIconPicture(side));
  const std::string bytes = termite::IconFile(pictures);
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      std::fclose(file) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
