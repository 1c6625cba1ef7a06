// Ball surface: passes world and object space so the fragment stage can light the ball and print its number
// in the ball's own frame (the number turns with the ball).
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec3 v_ObjectPos;
out vec3 v_ObjectNormal;
out vec4 v_Color;
uniform float _SphereNormals;
void main() {
    vec4 world = tf_ObjectToWorld * vec4(tf_Position, 1.0);
    v_WorldPos = world.xyz;
    // Round skins take the exact sphere normal, so a low-polygon sphere still shades smoothly.
    vec3 n = _SphereNormals > 0.5 && dot(tf_Position, tf_Position) > 1e-8 ? normalize(tf_Position) : tf_Normal;
    v_Normal = tf_NormalMatrix * n;
    v_ObjectPos = tf_Position;
    v_ObjectNormal = n;
    v_Color = tf_Color;
    gl_Position = tf_MatrixVP * world;
}
