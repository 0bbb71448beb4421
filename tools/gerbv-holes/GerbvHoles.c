/*
 * gerbv-holes: the holes of Excellon drill files as libgerbv reads them,
 * an outside reader to hold our programs against.
 *
 *   gerbv-holes [--no-header-format] FILE...
 *
 * For each file: a line "# FILE", then one line per hole in the order the
 * file drills them, "x y diameter" in millimetres. --no-header-format tells
 * libgerbv the number format of a program without an M48 header: metric,
 * leading zeros kept, three integer digits.
 * A file libgerbv cannot read gives "# FILE unreadable" and exit code 1.
 */
#include <gerbv.h>
#include <stdio.h>
#include <string.h>

static const double MillimetresPerInch = 25.4;

static int ListHoles(const char* path, int noHeaderFormat)
{
    gerbv_HID_Attribute attributes[4];
    memset(attributes, 0, sizeof attributes);
    attributes[0].name = (char*)"autodetect";
    attributes[0].type = HID_Boolean;
    attributes[0].default_val.int_value = 0;
    attributes[1].name = (char*)"zero_suppression";
    attributes[1].type = HID_Enum;
    attributes[1].default_val.int_value = 2; /* trailing zeros suppressed: leading ones kept */
    attributes[2].name = (char*)"units";
    attributes[2].type = HID_Enum;
    attributes[2].default_val.int_value = 1; /* mm */
    attributes[3].name = (char*)"digits";
    attributes[3].type = HID_Integer;
    attributes[3].default_val.int_value = 3; /* before the decimal point */

    /* A project of its own for each file; its first layer slot is there. */
    gerbv_project_t* project = gerbv_create_project();
    gerbv_open_image(project, path, 0, FALSE, noHeaderFormat ? attributes : NULL, noHeaderFormat ? 4 : 0, TRUE);
    if (project->file[0] == NULL || project->file[0]->image == NULL) {
        printf("# %s unreadable\n", path);
        gerbv_destroy_project(project);
        return 1;
    }
    const gerbv_image_t* image = project->file[0]->image;
    printf("# %s\n", path);
    for (const gerbv_net_t* net = image->netlist; net != NULL; net = net->next) {
        if (net->aperture_state != GERBV_APERTURE_STATE_FLASH) {
            continue;
        }
        double diameter = 0;
        if (net->aperture >= 0 && net->aperture < APERTURE_MAX && image->aperture[net->aperture] != NULL) {
            diameter = image->aperture[net->aperture]->parameter[0] * MillimetresPerInch;
        }
        printf("%.6f %.6f %.6f\n", net->stop_x * MillimetresPerInch, net->stop_y * MillimetresPerInch, diameter);
    }
    gerbv_destroy_project(project);
    return 0;
}

int main(int argc, char** argv)
{
    int noHeaderFormat = 0;
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--no-header-format") == 0) {
            noHeaderFormat = 1;
            continue;
        }
        status |= ListHoles(argv[i], noHeaderFormat);
    }
    return status;
}
