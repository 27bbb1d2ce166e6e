#version 120
// Uses every uniform that the segment batches set, so that none is optimised away.
uniform float segments[128];
uniform int nb_segments;
uniform float width;
uniform float total_width;
uniform float offset_x;
uniform float height;
uniform int iter;

void main()
{
    float x = offset_x + gl_TexCoord[0].x * width;
    float value = 0.0;
    for (int i = 0; i < 64; ++i)
        if (i < nb_segments && segments[2 * i] <= x)
            value = segments[2 * i + 1];
    gl_FragColor = vec4(value, x / max(total_width, 1.0), float(iter) / max(height, 1.0), 1.0);
}
