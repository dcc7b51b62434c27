#pragma once
// TextAsset: a plain text file as a field value ("@languages_tsv" reads
// languages_tsv.txt). Code that only needs the text can call
// Resources::LoadText instead.
#include <string>

namespace eng {

struct TextAsset {
  std::string name;  // the resource name
  std::string text;  // the file's bytes, unchanged
};

}  // namespace eng
