#version 120
// Immediate-mode quads: the fixed-function matrices and texture coordinates.
void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
