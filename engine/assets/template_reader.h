#pragma once
// Reads a template or scene file into a checked Template. Used by Resources,
// which caches the result per name.
#include <filesystem>
#include <string>

#include "engine/assets/template.h"

namespace eng {

class Resources;

LoadResult<const Template> ReadTemplateFile(Resources& resources, const std::string& resourceName,
                                            const std::filesystem::path& file, bool isScene);

}  // namespace eng
