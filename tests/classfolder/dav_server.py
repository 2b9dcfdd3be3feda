#!/usr/bin/env python3
"""A class folder on a real WebDAV server for the tests: Apache 2.4 (mod_dav),
or nginx with its dav modules (--server nginx), started unprivileged on 127.0.0.1 with its configuration in a folder of its
own, the class folder /kelas/5a/ with a device account that may only put files
and a teacher account that may only list and read them, and the web edition's
site (when given) at the server's root, so that the page and the folder share
one origin.

    dav_server.py --dir FOLDER [--site SITE] [--port N] [--server apache|nginx]

prints "ready PORT" once the server answers and runs until it is ended
(SIGTERM, SIGINT, or its standard input closed), then stops the server.
Used as a module, Server() does the same within a Python test."""
import argparse
import os
import pwd
import select
import shutil
import signal
import socket
import subprocess
import sys
import time

MODULES = "/usr/lib/apache2/modules"
DEVICE = ("perangkat-5a", "sandi-perangkat")
TEACHER = ("guru-5a", "sandi-guru")
FOLDER = "/kelas/5a/"

# The class folder's rules, as the hosting guide gives them: every request
# needs an account (basic authentication, over HTTPS on a real server); a
# device may only PUT, the teacher may only list and read; the forget list
# may be read by both and written by the teacher only; a refused right
# answers 403 (not a new login prompt).
CLASS_RULES = """
<Location "/kelas/5a/">
  Dav On
  AuthType Basic
  AuthName "Kelas 5A"
  AuthBasicProvider file
  AuthUserFile "{users}"
  AuthzSendForbiddenOnFailure On
  <Limit PUT>
    Require user perangkat-5a
  </Limit>
  <Limit GET HEAD PROPFIND OPTIONS>
    Require user guru-5a
  </Limit>
  <LimitExcept PUT GET HEAD PROPFIND OPTIONS>
    Require all denied
  </LimitExcept>
</Location>
<Location "/kelas/5a/lupakan.txt">
  <Limit GET HEAD>
    Require user perangkat-5a guru-5a
  </Limit>
  <Limit PUT>
    Require user guru-5a
  </Limit>
  <LimitExcept PUT GET HEAD>
    Require all denied
  </LimitExcept>
</Location>
"""

CONFIG = """
ServerRoot "{root}"
ServerName 127.0.0.1
Listen 127.0.0.1:{port}
PidFile "{root}/httpd.pid"
ErrorLog "{root}/error.log"
LogLevel warn
{user}
LoadModule mpm_event_module {modules}/mod_mpm_event.so
LoadModule authn_core_module {modules}/mod_authn_core.so
LoadModule authn_file_module {modules}/mod_authn_file.so
LoadModule authz_core_module {modules}/mod_authz_core.so
LoadModule authz_user_module {modules}/mod_authz_user.so
LoadModule auth_basic_module {modules}/mod_auth_basic.so
LoadModule dav_module {modules}/mod_dav.so
LoadModule dav_fs_module {modules}/mod_dav_fs.so
LoadModule mime_module {modules}/mod_mime.so
LoadModule dir_module {modules}/mod_dir.so
TypesConfig /etc/mime.types
AddType application/wasm .wasm
DirectoryIndex index.html
DocumentRoot "{www}"
DavLockDB "{root}/lock/DavLock"
<Directory "{www}">
  Require all granted
</Directory>
{rules}
"""


# The same rules for nginx (with libnginx-mod-http-dav-ext): a map says which
# account may use which method; auth_basic still checks the password.
NGINX_MAPS = """
map "$remote_user:$request_method" $kelas5a_right {
  default 0;
  "~^:"                                    1;
  "perangkat-5a:PUT"                       1;
  "~^guru-5a:(GET|HEAD|PROPFIND|OPTIONS)$" 1;
}
map "$remote_user:$request_method" $kelas5a_forget_right {
  default 0;
  "~^:"                                    1;
  "~^(perangkat-5a|guru-5a):(GET|HEAD)$"   1;
  "guru-5a:PUT"                            1;
}
"""
NGINX_RULES = """
location /kelas/5a/ {
  auth_basic "Kelas 5A";
  auth_basic_user_file "{users}";
  if ($kelas5a_right = 0) { return 403; }
  dav_methods PUT;
  dav_ext_methods PROPFIND OPTIONS;
  create_full_put_path off;
  client_max_body_size 100m;
  location = /kelas/5a/lupakan.txt {
    if ($kelas5a_forget_right = 0) { return 403; }
    dav_methods PUT;
  }
}
"""

NGINX_CONFIG = """
load_module /usr/lib/nginx/modules/ngx_http_dav_ext_module.so;
daemon off;
pid "{root}/nginx.pid";
error_log "{root}/error.log" warn;
worker_processes 1;
{user}
events {{ worker_connections 64; }}
http {{
  access_log off;
  include /etc/nginx/mime.types;
  types {{ application/wasm wasm; }}
  client_body_temp_path "{root}/body";
  proxy_temp_path "{root}/proxy";
  fastcgi_temp_path "{root}/fastcgi";
  uwsgi_temp_path "{root}/uwsgi";
  scgi_temp_path "{root}/scgi";
  {maps}
  server {{
    listen 127.0.0.1:{port};
    root "{www}";
    index index.html;
    {rules}
  }}
}}
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def answers(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.5):
            return True
    except OSError:
        return False


class Server:
    """The server in folder root (made when missing; a class folder already
    there is kept, so that a server can be stopped and started again), serving
    site at / if given."""

    def __init__(self, root, site=None, port=None, server='apache'):
        self.root = os.path.abspath(root)
        self.site = site
        self.port = port or free_port()  # 0 or none: a free one
        self.process = None
        self.kind = server
        self.www = os.path.join(self.root, "www")
        self.folder = os.path.join(self.www, "kelas", "5a")
        os.makedirs(self.folder, exist_ok=True)
        os.makedirs(os.path.join(self.root, "lock"), exist_ok=True)
        if site:
            # Copied, not linked: the server's workers (nobody, when started by
            # root) may not reach into the folder the site was built in.
            for name in os.listdir(site):
                source, copy = os.path.join(site, name), os.path.join(self.www, name)
                if os.path.lexists(copy):
                    continue
                if os.path.isdir(source):
                    shutil.copytree(source, copy)
                else:
                    shutil.copy2(source, copy)
        users = os.path.join(self.root, "users")
        for i, (user, password) in enumerate((DEVICE, TEACHER)):
            subprocess.run(["htpasswd", "-b", "-B"] + (["-c"] if i == 0 else []) + [users, user, password],
                           check=True, capture_output=True)
        os.makedirs(os.path.join(self.root, "body"), exist_ok=True)
        user = ""
        if os.geteuid() == 0:
            # Started by root, the server's workers become nobody: the class
            # folder, the lock database and the upload folder must be theirs.
            user = ("User nobody\nGroup nogroup" if server == 'apache' else "user nobody nogroup;")
            nobody = pwd.getpwnam("nobody")
            for path in (self.folder, os.path.join(self.root, "lock"), os.path.join(self.root, "body")):
                os.chown(path, nobody.pw_uid, nobody.pw_gid)
            os.chmod(users, 0o644)
            os.chmod(self.root, 0o755)
        if server == 'apache':
            self.config = os.path.join(self.root, "httpd.conf")
            text = CONFIG.format(root=self.root, port=self.port, user=user, modules=MODULES, www=self.www,
                                 rules=CLASS_RULES.format(users=users))
            self.command = ["/usr/sbin/apache2", "-f", self.config, "-DFOREGROUND"]
        else:
            self.config = os.path.join(self.root, "nginx.conf")
            text = NGINX_CONFIG.format(root=self.root, port=self.port, user=user, www=self.www, maps=NGINX_MAPS,
                                       rules=NGINX_RULES.replace("{users}", users))
            self.command = ["/usr/sbin/nginx", "-c", self.config, "-p", self.root]
        with open(self.config, "w") as f:
            f.write(text)

    @property
    def url(self):
        return "http://127.0.0.1:%d" % self.port

    def start(self):
        self.process = subprocess.Popen(self.command,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = time.monotonic() + 20
        while not answers(self.port):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(self.kind + " did not start: " + self.process.stderr.read().decode(errors="replace")
                                   + self.log())
            time.sleep(0.05)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)  # a graceless stop: the workers end at once
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.process:
            self.process.stderr.close()
        self.process = None

    def log(self):
        try:
            with open(os.path.join(self.root, "error.log")) as f:
                return f.read()
        except OSError:
            return ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--site")
    parser.add_argument("--port", type=int)
    parser.add_argument("--server", choices=("apache", "nginx"), default="apache")
    args = parser.parse_args()
    server = Server(args.dir, args.site, args.port, args.server)
    ending = []
    signal.signal(signal.SIGTERM, lambda *_: ending.append(1))
    signal.signal(signal.SIGINT, lambda *_: ending.append(1))
    try:
        server.start()
        print("ready %d" % server.port, flush=True)
        while not ending:
            readable, _, _ = select.select([sys.stdin], [], [], 0.2)
            if readable and not sys.stdin.buffer.read1(4096):
                break
    finally:
        server.stop()


if __name__ == "__main__":
    main()
